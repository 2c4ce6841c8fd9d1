#include "platform/date_format.h"

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <memory>

namespace platform {
namespace {

// The zone named by TZ (a leading ':' ignored) when ICU knows it; otherwise ICU's default
// zone, which follows the host's.
std::unique_ptr<icu::TimeZone> currentZone() {
    const char* tz = std::getenv("TZ");
    if (tz != nullptr) {
        std::string_view id(tz);
        if (!id.empty() && id.front() == ':')
            id.remove_prefix(1);
        if (!id.empty()) {
            std::unique_ptr<icu::TimeZone> zone(
                icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(
                    icu::StringPiece(id.data(), static_cast<int32_t>(id.size())))));
            icu::UnicodeString resolved;
            if (zone && zone->getID(resolved) != icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID))
                return zone;
        }
    }
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createDefault());
}

UDate millisOf(Instant t) {
    return static_cast<UDate>(
        std::chrono::floor<std::chrono::milliseconds>(t).time_since_epoch().count());
}

icu::UnicodeString unicode(std::string_view utf8) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

// A formatter for `pattern` in `locale` with a Gregorian calendar in the current zone.
std::optional<std::string> formatWith(Instant t, const icu::UnicodeString& pattern,
                                      const icu::Locale& locale) {
    if (locale.isBogus())
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status))
        return std::nullopt;
    auto calendar =
        std::make_unique<icu::GregorianCalendar>(currentZone().release(), locale, status);
    if (U_FAILURE(status))
        return std::nullopt;
    format.adoptCalendar(calendar.release());
    icu::UnicodeString out;
    format.format(millisOf(t), out, nullptr, status); // a letter that is no field fails here
    if (U_FAILURE(status))
        return std::nullopt;
    std::string utf8;
    out.toUTF8String(utf8);
    return utf8;
}

// The best pattern of the user's locale for a skeleton ("EEE", "d").
std::optional<std::string> formatSkeleton(Instant t, const char* skeleton) {
    const icu::Locale locale(currentLocaleID().c_str());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return std::nullopt;
    icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    if (U_FAILURE(status))
        return std::nullopt;
    return formatWith(t, pattern, locale);
}

} // namespace

std::optional<std::string> formatDate(Instant t, std::string_view pattern,
                                      std::string_view locale) {
    const std::string id(locale);
    icu::Locale loc = icu::Locale::createCanonical(id.c_str());
    return formatWith(t, unicode(pattern), loc);
}

std::string currentLocaleID() {
    const char* value = nullptr;
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* v = std::getenv(name);
        if (v != nullptr && *v != '\0') {
            value = v;
            break;
        }
    }
    std::string id = value ? value : "";
    // "de_DE.UTF-8@euro" names the locale de_DE.
    if (auto cut = id.find_first_of(".@"); cut != std::string::npos)
        id.erase(cut);
    if (id.empty() || id == "C" || id == "POSIX")
        return "en_US_POSIX";
    return icu::Locale::createCanonical(id.c_str()).getName();
}

std::string shortTime(Instant t) {
    const icu::Locale locale(currentLocaleID().c_str());
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
    if (!format)
        return {};
    format->adoptTimeZone(currentZone().release());
    icu::UnicodeString out;
    format->format(millisOf(t), out);
    std::string utf8;
    out.toUTF8String(utf8);
    return utf8;
}

std::string abbreviatedWeekday(Instant t) {
    return formatSkeleton(t, "EEE").value_or("");
}

std::string dayOfMonth(Instant t) {
    return formatSkeleton(t, "d").value_or("");
}

int minuteOfHour(Instant t) {
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(currentZone().release(), icu::Locale::getRoot(), status);
    if (U_FAILURE(status))
        return 0;
    calendar.setTime(millisOf(t), status);
    const int32_t minute = calendar.get(UCAL_MINUTE, status);
    return U_SUCCESS(status) ? minute : 0;
}

} // namespace platform
