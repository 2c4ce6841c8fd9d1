#include "TavlinServe/resolved_path.h"

#include "TavlinServe/system_calls.h"
#include "platform/path_text.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>

namespace TavlinServe {

namespace {

constexpr int maximumLinks = 40;

} // namespace

bool resolvePath(std::string_view path, TextBuffer& result, bool followLinks) {
    if (path.empty() || path.front() != '/') {
        return false;
    }
    // What is left to walk; a link's target goes in front of the rest of it.
    TextBuffer pending;
    pending.append(path);
    std::size_t at = 0;
    int links = 0;
    result.clear();
    result.append("/");
    while (at < pending.size()) {
        const std::string_view rest = pending.view();
        while (at < rest.size() && rest[at] == '/') {
            ++at;
        }
        std::size_t end = rest.find('/', at);
        if (end == std::string_view::npos) {
            end = rest.size();
        }
        const std::string_view component = rest.substr(at, end - at);
        at = end;
        if (component.empty() || component == ".") {
            continue;
        }
        if (component == "..") {
            result.truncate(platform::withoutLastComponent(result.view()).size());
            continue;
        }
        const std::size_t before = result.size();
        platform::appendComponent(result, component);
        if (!followLinks) {
            continue;
        }
        char target[PATH_MAX];
        const long length = sys::readLink(result.c_str(), target, sizeof target);
        if (length == -EINVAL) {
            continue; // there, and not a link
        }
        if (length <= 0 || length >= static_cast<long>(sizeof target) || ++links > maximumLinks) {
            return false;
        }
        const std::string_view link(target, static_cast<std::size_t>(length));
        TextBuffer next;
        next.append(link);
        next.append(rest.substr(at)); // empty, or beginning with "/"
        if (next.failed() || pending.failed()) {
            return false;
        }
        pending.clear();
        pending.append(next.view());
        at = 0;
        result.truncate(link.front() == '/' ? 1 : before);
    }
    if (result.failed()) {
        return false;
    }
    // A path that ends in "/" names a folder.
    struct stat info;
    return !followLinks || pending.empty() || pending.back() != '/' ||
           (sys::statusAt(AT_FDCWD, result.c_str(), &info) == 0 && S_ISDIR(info.st_mode));
}

} // namespace TavlinServe
