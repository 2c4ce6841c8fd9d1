/*
 * Turns an instant into local text through ICU, reading the zone and the user's locale from the
 * environment at the time of the call. A request first settles its locale and pattern, then takes
 * a formatter from a cache that belongs to the thread, and the last step puts the current zone
 * into that formatter before it is used. Cached objects therefore depend on locale and pattern but
 * not on TZ. ICU failures travel up as null or nullopt, and the functions that return plain
 * strings turn them into an empty one.
 */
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
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {
namespace {

// The zone named by TZ (a leading ':' ignored) when ICU knows it; otherwise ICU's default
// zone, which follows the host's.
std::unique_ptr<icu::TimeZone> zoneFromEnvironment(const char* tz) {
    if (tz != nullptr) {
        std::string_view id(tz);
        if (!id.empty() && id.front() == ':') {
            // ":Europe/Paris" is looked up as "Europe/Paris"; a lone ":" leaves nothing to look up
            // and gets the default zone.
            id.remove_prefix(1);
        }
        if (!id.empty()) {
            std::unique_ptr<icu::TimeZone> zone(
                icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(
                    icu::StringPiece(id.data(), static_cast<int32_t>(id.size())))));
            icu::UnicodeString resolved;
            // For a name it does not know, ICU returns a zone with the unknown-zone ID rather than
            // null, so the ID has to be compared. Without this a misspelt TZ would silently format
            // as GMT instead of using the default zone.
            if (zone && zone->getID(resolved) != icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID)) {
                return zone;
            }
        }
    }
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createDefault());
}

// The current zone, looked up again whenever TZ has changed since the last call on this
// thread.
const icu::TimeZone& currentZone() {
    thread_local std::optional<std::string> lastTz;
    thread_local std::unique_ptr<icu::TimeZone> zone;
    const char* tz = std::getenv("TZ");
    // An unset TZ (nullopt) is kept apart from an empty one.
    std::optional<std::string> nowTz = tz ? std::optional<std::string>(tz) : std::nullopt;
    // On a thread's first call with TZ unset, both optionals are empty and compare equal, so the
    // test for a missing zone is what makes the first lookup happen.
    if (!zone || nowTz != lastTz) {
        zone = zoneFromEnvironment(tz);
        lastTz = std::move(nowTz);
    }
    // The reference holds until a later call on this thread finds TZ changed and replaces the
    // zone; use it at once and do not store it.
    return *zone;
}

// Rounds towards the past, also before 1970: -1.5 ms becomes -2, where a plain duration cast would
// give -1.
UDate millisOf(Instant t) {
    return static_cast<UDate>(
        std::chrono::floor<std::chrono::milliseconds>(t).time_since_epoch().count());
}

icu::UnicodeString unicode(std::string_view utf8) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

// Making a formatter costs far more than using one, so each thread keeps the ones it has
// made, a few dozen at most. Formatters are not shared between threads.
template <typename Value> class FormatterCache {
public:
    // Calls `make` only when the key is absent. The cache keeps ownership, and the pointer
    // returned is good until a later miss on the same cache empties it, so it must not be kept
    // across calls.
    template <typename Make> Value* get(const std::string& key, Make make) {
        if (auto it = entries_.find(key); it != entries_.end()) {
            return it->second.get();
        }
        // A full cache is emptied whole: the 33rd distinct key drops the 32 before it, which are
        // made again when next asked for.
        if (entries_.size() >= kCapacity) {
            entries_.clear();
        }
        std::unique_ptr<Value> value = make();
        Value* raw = value.get();
        // A failed `make` is not remembered; the caller gets null and the next call with that key
        // tries again.
        if (value) {
            entries_.emplace(key, std::move(value));
        }
        return raw;
    }

private:
    static constexpr std::size_t kCapacity = 32;
    std::map<std::string, std::unique_ptr<Value>> entries_;
};

// The zone is set on every use because a cached formatter may have last run under another TZ.
std::optional<std::string> run(icu::DateFormat& format, Instant t) {
    format.setTimeZone(currentZone());
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString out;
    format.format(millisOf(t), out, nullptr, status); // a letter that is no field fails here
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    std::string utf8;
    out.toUTF8String(utf8);
    return utf8;
}

// A formatter for `pattern` in the locale `localeID`, Gregorian calendar.
icu::SimpleDateFormat* patternFormatter(const std::string& localeID,
                                        const icu::UnicodeString& pattern) {
    thread_local FormatterCache<icu::SimpleDateFormat> cache;
    // The key joins locale and pattern with a newline, as in "en_GB\nd MMM", so the two parts
    // cannot run together into another pair's key.
    std::string key = localeID + '\n';
    pattern.toUTF8String(key);
    return cache.get(key, [&]() -> std::unique_ptr<icu::SimpleDateFormat> {
        const icu::Locale locale(localeID.c_str());
        if (locale.isBogus()) {
            return nullptr;
        }
        UErrorCode status = U_ZERO_ERROR;
        auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
        if (U_FAILURE(status)) {
            return nullptr;
        }
        // A locale may bring a calendar of its own, as th_TH does with the Buddhist one, where
        // 2026 is 2569. The formatter takes ownership of the replacement, hence the release()
        // below.
        auto calendar = std::make_unique<icu::GregorianCalendar>(locale, status);
        if (U_FAILURE(status)) {
            return nullptr;
        }
        format->adoptCalendar(calendar.release());
        return format;
    });
}

// The best pattern of the user's locale for a skeleton ("EEE", "d").
std::optional<std::string> formatSkeleton(Instant t, const char* skeleton) {
    thread_local FormatterCache<icu::UnicodeString> patterns;
    const std::string localeID = currentLocaleID();
    const icu::UnicodeString* pattern =
        patterns.get(localeID + '\n' + skeleton, [&]() -> std::unique_ptr<icu::UnicodeString> {
            UErrorCode status = U_ZERO_ERROR;
            std::unique_ptr<icu::DateTimePatternGenerator> generator(
                icu::DateTimePatternGenerator::createInstance(icu::Locale(localeID.c_str()),
                                                              status));
            if (U_FAILURE(status)) {
                return nullptr;
            }
            auto best = std::make_unique<icu::UnicodeString>(
                generator->getBestPattern(icu::UnicodeString(skeleton), status));
            if (U_FAILURE(status)) {
                return nullptr;
            }
            return best;
        });
    if (pattern == nullptr) {
        return std::nullopt;
    }
    icu::SimpleDateFormat* format = patternFormatter(localeID, *pattern);
    if (format == nullptr) {
        return std::nullopt;
    }
    return run(*format, t);
}

} // namespace

std::optional<std::string> formatDate(Instant t, std::string_view pattern,
                                      std::string_view locale) {
    const std::string id(locale);
    icu::SimpleDateFormat* format =
        patternFormatter(icu::Locale::createCanonical(id.c_str()).getName(), unicode(pattern));
    if (format == nullptr) {
        return std::nullopt;
    }
    return run(*format, t);
}

std::string currentLocaleID() {
    const char* value = nullptr;
    // The first variable that is set and not empty decides; an empty LC_ALL is passed over as if
    // it were unset.
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* v = std::getenv(name);
        if (v != nullptr && *v != '\0') {
            value = v;
            break;
        }
    }
    std::string id = value ? value : "";
    // "de_DE.UTF-8@euro" names the locale de_DE.
    if (auto cut = id.find_first_of(".@"); cut != std::string::npos) {
        id.erase(cut);
    }
    if (id.empty() || id == "C" || id == "POSIX") {
        return "en_US_POSIX";
    }
    return icu::Locale::createCanonical(id.c_str()).getName();
}

// ICU picks the locale's own short style, so 14:05 is "14:05" in de_DE but has a day period in
// en_US.
std::string shortTime(Instant t) {
    thread_local FormatterCache<icu::DateFormat> cache;
    const std::string localeID = currentLocaleID();
    icu::DateFormat* format = cache.get(localeID, [&] {
        return std::unique_ptr<icu::DateFormat>(icu::DateFormat::createTimeInstance(
            icu::DateFormat::kShort, icu::Locale(localeID.c_str())));
    });
    if (format == nullptr) {
        return {};
    }
    return run(*format, t).value_or("");
}

std::string abbreviatedWeekday(Instant t) {
    return formatSkeleton(t, "EEE").value_or("");
}

std::string dayOfMonth(Instant t) {
    return formatSkeleton(t, "d").value_or("");
}

// The minute needs the zone, since not every offset is a whole hour: 14:05 UTC is 19:35 in
// Kolkata, giving 35. A failure gives 0, the same value as a full hour.
int minuteOfHour(Instant t) {
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(currentZone(), icu::Locale::getRoot(), status);
    if (U_FAILURE(status)) {
        return 0;
    }
    // ICU calls do nothing once `status` holds a failure, so the single check at the end covers
    // both.
    calendar.setTime(millisOf(t), status);
    const int32_t minute = calendar.get(UCAL_MINUTE, status);
    return U_SUCCESS(status) ? minute : 0;
}

} // namespace platform
