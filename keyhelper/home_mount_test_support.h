#pragma once

// The key helper finds the launch agent's settings below the home the password database gives
// for its user id, whatever HOME says. Its tests put settings there without touching the real
// home: the caller runs in a mount namespace of its own, with a scratch folder mounted over
// that home, and the helper it starts inherits the namespace.

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace keyhelper_test {

// The home the password database gives for this user, as the helper finds it.
inline std::string passwordDatabaseHome() {
    const passwd* entry = getpwuid(geteuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

// The words to put before a command line so that it runs with `folder` mounted over the
// password database's home: as root a mount namespace, otherwise a user namespace that maps
// the user to itself. The command is exec'd, so it keeps the process id it was started with.
// Nothing where that does not work here (no such home, or namespaces not allowed); the
// caller skips its test then.
inline std::optional<std::vector<std::string>> homeMountPrefix(const std::string& folder) {
    namespace fs = std::filesystem;
    const std::string home = passwordDatabaseHome();
    std::error_code error;
    if (home.empty() || !fs::is_directory(home, error)) {
        return std::nullopt;
    }
    fs::create_directories(folder, error);
    std::vector<std::string> prefix =
        geteuid() == 0
            ? std::vector<std::string>{"unshare", "--mount", "--propagation", "private"}
            : std::vector<std::string>{"unshare", "--user", "--map-current-user", "--mount"};
    prefix.insert(prefix.end(),
                  {"/bin/sh", "-c", "mount --bind \"$1\" \"$2\" && shift 2 && exec \"$@\"", "sh",
                   folder, home});

    // The probe: the folder's marker seen through the home.
    const std::string marker = folder + "/.home-mount-probe";
    std::ofstream(marker) << "";
    std::vector<std::string> probe = prefix;
    probe.insert(probe.end(), {"/bin/sh", "-c", "[ -e \"$0/.home-mount-probe\" ]", home});
    std::vector<char*> argv;
    for (std::string& word : probe) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int status = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    fs::remove(marker, error);
    if (pid <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return prefix;
}

inline constexpr const char* cannotMountHome =
    "cannot mount a folder over the password database's home here (unshare --mount needs root, "
    "or user namespaces)";

} // namespace keyhelper_test
