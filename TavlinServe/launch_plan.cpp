/*
 * Picks the home out of a qa-home file's text; the slash is looked for after trimming, so leading
 * blanks do no harm.
 */
#include "TavlinServe/launch_plan.h"

#include "platform/utf8.h"

namespace TavlinServe {

std::string_view qaHome(std::string_view fileText) {
    if (!platform::isValidUtf8(fileText)) {
        return {};
    }
    const std::string_view trimmed = platform::trimmedWhitespace(fileText);
    if (trimmed.empty() || trimmed.front() != '/') {
        return {};
    }
    return trimmed;
}

} // namespace TavlinServe
