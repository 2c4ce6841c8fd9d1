/*
 * Formats counts with ICU in the locale that the environment names at the moment of the call.
 * compactCount asks numberLocaleID each time and rebuilds its per-thread formatter only when the
 * answer differs from the one it kept.
 */
#include "platform/text_numbers.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace platform {

std::string numberLocaleID() {
    std::string id;
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        // A variable set to the empty string counts as unset, and the search goes on to the next.
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
            id = value;
            break;
        }
    }
    // "de_DE.UTF-8@euro" names the locale de_DE.
    id.erase(std::min(id.find_first_of(".@"), id.size()));
    // The encoding is gone by now, so "C.UTF-8" matches here too.
    if (id.empty() || id == "C" || id == "POSIX") {
        return "en_US_POSIX";
    }
    return icu::Locale::createCanonical(id.c_str()).getName();
}

std::string compactCount(std::int64_t n) {
    // A formatter is immutable once made; one per thread serves every call in one locale.
    struct Kept {
        std::string localeID;
        std::optional<icu::number::LocalizedNumberFormatter> format;
    };
    thread_local Kept kept;
    const std::string localeID = numberLocaleID();
    if (!kept.format || kept.localeID != localeID) {
        kept.format = icu::number::NumberFormatter::withLocale(icu::Locale(localeID.c_str()))
                          .notation(icu::number::Notation::compactShort());
        kept.localeID = localeID;
    }
    UErrorCode status = U_ZERO_ERROR;
    // Both calls share one status, so a single check catches a failure in either.
    const icu::UnicodeString shown = kept.format->formatInt(n, status).toString(status);
    if (U_FAILURE(status)) {
        return std::to_string(n);
    }
    std::string out;
    shown.toUTF8String(out);
    return out;
}

} // namespace platform
