#include "TavlinServe/launcher.h"

#include "TavlinServe/environment_edits.h"
#include "TavlinServe/error_text.h"
#include "TavlinServe/launch_plan.h"
#include "TavlinServe/password_database.h"
#include "TavlinServe/resolved_path.h"
#include "TavlinServe/system_calls.h"
#include "TavlinServe/text_buffer.h"
#include "platform/bundle_layout.h"
#include "platform/path_text.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TavlinServe {

namespace {

constexpr unsigned homeMode = 0700;
constexpr unsigned logMode = 0600;
constexpr std::size_t maximumQaHomeFile = 64 * 1024;

void writeError(std::string_view text) {
    while (!text.empty()) {
        const long count = sys::writeSome(STDERR_FILENO, text.data(), text.size());
        if (count == -EINTR) {
            continue;
        }
        if (count <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(count));
    }
}

int noService() {
    TextBuffer line;
    line.append(noServiceMessage);
    line.append("\n");
    writeError(line.view());
    return noServiceStatus;
}

// "tavlin-serve: could not start Node (<the system's text for error>)"
int couldNotStart(int error) {
    TextBuffer line;
    line.append(couldNotStartMessage);
    line.append(" (");
    const std::string_view text = errorText(error);
    if (!text.empty()) {
        line.append(text);
    } else {
        line.append("error ");
        line.appendDecimal(static_cast<unsigned>(error));
    }
    line.append(")\n");
    writeError(line.view());
    return couldNotStartStatus;
}

// The running file as the system names it. The first argument is whatever the starter chose
// (`exec -a` names any bundle it likes), so it never says which bundle this is.
void appendOwnPath(TextBuffer& path) {
    char running[PATH_MAX];
    const long length = sys::readLink("/proc/self/exe", running, sizeof running);
    if (length > 0 && length < static_cast<long>(sizeof running)) {
        path.append(std::string_view(running, static_cast<std::size_t>(length)));
    }
}

bool isExecutableFile(const char* path) {
    struct stat info;
    return sys::statusAt(AT_FDCWD, path, &info) == 0 && S_ISREG(info.st_mode) &&
           sys::accessAt(AT_FDCWD, path, X_OK) == 0;
}

bool exists(const char* path) {
    struct stat info;
    return sys::statusAt(AT_FDCWD, path, &info) == 0;
}

// The whole of a small regular file; false for anything else, or when it cannot be read.
bool readSmallFile(const char* path, TextBuffer& text) {
    const long fd = sys::openAt(AT_FDCWD, path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    struct stat info;
    bool ok =
        sys::statusAt(static_cast<int>(fd), "", &info, AT_EMPTY_PATH) == 0 && S_ISREG(info.st_mode);
    char chunk[4096];
    while (ok) {
        const long count = sys::readSome(static_cast<int>(fd), chunk, sizeof chunk);
        if (count == -EINTR) {
            continue;
        }
        if (count <= 0) {
            ok = count == 0;
            break;
        }
        text.append(std::string_view(chunk, static_cast<std::size_t>(count)));
        ok = text.size() <= maximumQaHomeFile && !text.failed();
    }
    sys::closeFile(static_cast<int>(fd));
    return ok;
}

// One line on standard error and the status of a refusal: "tavlin-serve: <first><second>".
int refuse(std::string_view first, std::string_view second, std::string_view third = {}) {
    TextBuffer line;
    line.append(refusalPrefix);
    line.append(first);
    line.append(second);
    line.append(third);
    line.append("\n");
    writeError(line.view());
    return refusedStatus;
}

// The service home into `home`; 0, or the status of a refusal (a relative HOME, which would
// make a home wherever the service happens to start).
int chooseHome(std::string_view contents, char* const* environment, TextBuffer& home) {
    TextBuffer qaFile;
    qaFile.append(contents);
    platform::appendComponent(qaFile, platform::bundle::qaHome);
    // A qa-home file that cannot be read, for whatever reason, is passed over.
    TextBuffer qaText;
    if (readSmallFile(qaFile.c_str(), qaText)) {
        if (const std::string_view named = qaHome(qaText.view()); !named.empty()) {
            home.append(named);
            return 0;
        }
    }
    if (const char* given = variable(environment, homeVariable); given && *given) {
        home.append(given);
        return 0;
    }
    if (const char* user = variable(environment, userHomeVariable); user && *user) {
        if (user[0] != '/') {
            return refuse("HOME is not an absolute path: ", user);
        }
        home.append(user);
    } else {
        appendHomeFromPasswordDatabase(home);
    }
    home.append(homeFolderName);
    return 0;
}

// 0 when the home (that now exists, or could not be made) may hold the log and the service's
// files; else the status of a refusal naming it and what is wrong. A folder another user owns,
// or that others may write to, lets them replace the log and whatever the service keeps there.
int checkHome(const char* home) {
    struct stat info;
    if (sys::statusAt(AT_FDCWD, home, &info) != 0 || !S_ISDIR(info.st_mode)) {
        return 0; // nothing to use: the log cannot be opened in it either
    }
    if (static_cast<long>(info.st_uid) != sys::effectiveUserId()) {
        return refuse("the service home ", home, " belongs to another user");
    }
    if ((info.st_mode & S_IWOTH) != 0) {
        return refuse("the service home ", home, " may be written by every user");
    }
    if ((info.st_mode & S_IWGRP) != 0) {
        return refuse("the service home ", home, " may be written by its group");
    }
    return 0;
}

// Makes one folder with exactly `homeMode`, whatever the umask.
long makeNewFolder(const char* path) {
    const long made = sys::makeFolder(path, homeMode);
    if (made == 0) {
        sys::changeMode(path, homeMode);
    }
    return made;
}

bool isFolder(const char* path) {
    struct stat info;
    return sys::statusAt(AT_FDCWD, path, &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes `path` and first whatever is missing above it. An existing home, the usual case,
// costs one call.
bool makeFolders(std::string_view path) {
    TextBuffer text;
    text.append(path);
    const long made = makeNewFolder(text.c_str());
    if (made == 0) {
        return true;
    }
    if (made == -ENOENT) {
        const std::string_view parent = platform::withoutLastComponent(path);
        if (!parent.empty() && parent != path && makeFolders(parent) &&
            makeNewFolder(text.c_str()) == 0) {
            return true;
        }
    }
    // It may exist already, or have been made meanwhile by another start.
    return isFolder(text.c_str());
}

// Opens the log for appending and makes it standard output and standard error; both stay
// as they were when it cannot be opened, or when it is a symbolic link or anything but a
// regular file owned by this user. Never blocks on a pipe or takes a terminal.
void sendOutputToLog(const char* log) {
    const long opened = sys::openAt(
        AT_FDCWD, log,
        O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, logMode);
    if (opened < 0) {
        return;
    }
    const int fd = static_cast<int>(opened);
    struct stat info;
    if (sys::statusAt(fd, "", &info, AT_EMPTY_PATH) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<long>(info.st_uid) != sys::effectiveUserId()) {
        sys::closeFile(fd);
        return;
    }
    sys::fileControl(fd, F_SETFL, O_APPEND);
    // Started with standard output or error closed, the log itself may already be one of the
    // two streams: it is then handed on as that stream (so its close-on-exec is cleared)
    // instead of being closed. The descriptor itself is not handed on.
    for (int stream : {STDOUT_FILENO, STDERR_FILENO}) {
        if (fd == stream) {
            sys::fileControl(fd, F_SETFD, 0);
        } else {
            sys::duplicateTo(fd, stream);
        }
    }
    if (fd != STDOUT_FILENO && fd != STDERR_FILENO) {
        sys::closeFile(fd);
    }
}

} // namespace

int launchService(char* const* environment) {
    TextBuffer own;
    appendOwnPath(own);
    // With no own path there is no bundle; never look for one below the working folder.
    if (own.empty()) {
        return noService();
    }
    TextBuffer resolved;
    if (!resolvePath(own.view(), resolved)) {
        resolvePath(own.view(), resolved, /*followLinks=*/false);
    }
    const std::string_view contents = platform::bundle::contentsFolderIn(resolved.view());
    TextBuffer node;
    node.append(contents);
    platform::appendComponent(node, platform::bundle::node);
    TextBuffer script;
    script.append(contents);
    platform::appendComponent(script, platform::bundle::serviceScript);
    if (!isExecutableFile(node.c_str()) || !exists(script.c_str())) {
        return noService();
    }

    TextBuffer home;
    if (const int refused = chooseHome(contents, environment, home); refused != 0) {
        return refused;
    }
    TextBuffer log;
    log.append(home.view());
    platform::appendComponent(log, logName);
    if (home.failed() || log.failed()) {
        return couldNotStart(ENOMEM);
    }
    // A home that cannot be made, or a log that cannot be opened, leaves output where it was.
    makeFolders(home.view());
    if (const int refused = checkHome(home.c_str()); refused != 0) {
        return refused;
    }
    sendOutputToLog(log.c_str());

    const ServiceEnvironment serviceEnvironment(environment, home.view());
    if (!serviceEnvironment.entries()) {
        return couldNotStart(ENOMEM);
    }
    char serve[] = "serve";
    char* const arguments[] = {node.data(), script.data(), serve, nullptr};
    // Whatever this process was handed beyond the three streams (descriptors its starter left
    // open without close-on-exec) stays here.
    sys::closeFrom(STDERR_FILENO + 1);
    const long error = sys::execute(node.c_str(), arguments, serviceEnvironment.entries());
    return couldNotStart(static_cast<int>(-error));
}

} // namespace TavlinServe
