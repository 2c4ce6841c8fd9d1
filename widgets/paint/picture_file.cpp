#include "widgets/paint/picture_file.h"

#include "platform/file_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <new>
#include <optional>
#include <variant>

namespace host {
namespace {

// Where a write to the user's path lands.
struct Replace {
    std::string folder;             // resolved, without links
    std::string file;               // the name in `folder`
    std::optional<struct stat> old; // the file there now, if any
};
struct WriteDirectly {};
using Target = std::variant<Replace, WriteDirectly>;

std::string folderOf(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : name.substr(0, slash);
}

std::string baseOf(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Follows the links at `path` to the file they lead to, the file a plain open would write:
// a link to a missing file leads to where that file would be made. Names under /proc stand
// for open descriptors (/dev/stdout leads there) and are written as they are.
platform::Result<Target, int> targetOf(std::string_view path) {
    std::string name(path);
    for (int hops = 0; hops < 40; ++hops) {
        const std::string base = baseOf(name);
        if (base.empty() || base == "." || base == "..") {
            return Target{WriteDirectly{}}; // names a folder: opening it says so
        }
        char* real = ::realpath(folderOf(name).c_str(), nullptr);
        if (real == nullptr) {
            return platform::Err{errno};
        }
        std::string folder(real);
        std::free(real);
        if (folder == "/proc" || folder.starts_with("/proc/")) {
            return Target{WriteDirectly{}};
        }
        name = (folder == "/" ? "" : folder) + "/" + base;
        struct stat info {};
        if (::lstat(name.c_str(), &info) != 0) {
            if (errno == ENOENT) {
                return Target{Replace{folder, name, std::nullopt}};
            }
            return platform::Err{errno};
        }
        if (S_ISREG(info.st_mode)) {
            return Target{Replace{folder, name, info}};
        }
        if (!S_ISLNK(info.st_mode)) {
            return Target{WriteDirectly{}};
        }
        char link[PATH_MAX];
        const ssize_t length = ::readlink(name.c_str(), link, sizeof link);
        if (length < 0) {
            return platform::Err{errno};
        }
        if (static_cast<std::size_t>(length) == sizeof link) {
            return platform::Err{ENAMETOOLONG};
        }
        const std::string text(link, static_cast<std::size_t>(length));
        name = text.starts_with('/') ? text : folder + "/" + text;
    }
    return platform::Err{ELOOP};
}

// 0 when all of `bytes` went to `fd`, else the system's error number.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// As a plain fopen(path, "wb") and fwrite would.
int writeDirectly(std::string_view path, std::string_view bytes) {
    const int fd =
        ::open(std::string(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return errno;
    }
    int number = writeAll(fd, bytes);
    if (::close(fd) != 0 && number == 0) {
        number = errno;
    }
    return number;
}

// A new file beside the target that no other writer has: its descriptor and name.
platform::Result<std::pair<int, std::string>, int> openTemporary(const Replace& target) {
    static std::atomic<unsigned> counter{0};
    // Short enough that the temporary name fits wherever the picture's name does.
    const std::string stem =
        "/." + baseOf(target.file).substr(0, 64) + ".tmp-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = target.folder + stem + std::to_string(counter++);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            return std::pair{fd, std::move(name)};
        }
        if (errno != EEXIST) {
            return platform::Err{errno};
        }
    }
    return platform::Err{EEXIST};
}

int replace(const Replace& target, std::string_view bytes) {
    // A file that may not be written is not replaced either, as opening it to write fails.
    if (target.old && ::faccessat(AT_FDCWD, target.file.c_str(), W_OK, AT_EACCESS) != 0) {
        return errno;
    }
    auto temporary = openTemporary(target);
    if (!temporary) {
        return temporary.error();
    }
    const auto& [fd, name] = temporary.value();
    int number = 0;
    if (target.old) {
        const struct stat& old = *target.old;
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            // Only root may give a file away; others may still give it their own group. What
            // is refused stays the writer's, as in any file it makes.
            if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
                static_cast<void>(::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0);
            }
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0) {
            number = errno;
        }
    }
    if (number == 0) {
        number = writeAll(fd, bytes);
    }
    if (::close(fd) != 0 && number == 0) {
        number = errno;
    }
    if (number == 0 && ::rename(name.c_str(), target.file.c_str()) != 0) {
        number = errno;
    }
    if (number != 0) {
        ::unlink(name.c_str());
    }
    return number;
}

} // namespace

platform::Result<void, std::string> writePictureFile(std::string_view path,
                                                     std::string_view bytes) {
    auto target = targetOf(path);
    int number = 0;
    if (!target) {
        number = target.error();
    } else if (const auto* file = std::get_if<Replace>(&target.value())) {
        number = replace(*file, bytes);
    } else {
        number = writeDirectly(path, bytes);
    }
    if (number != 0) {
        return platform::Err{"cannot write " + std::string(path) + ": " +
                             platform::describe({number})};
    }
    return {};
}

cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
    try {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_NO_MEMORY;
    }
    return CAIRO_STATUS_SUCCESS;
}

} // namespace host
