#include "platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

extern char** environ;

namespace platform {
namespace {

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

struct Pipe {
    Descriptor read;
    Descriptor write;
};

// Both ends close on exec, so that children started by other threads inherit neither.
bool makePipe(Pipe& pipe) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return false;
    }
    pipe.read.reset(fds[0]);
    pipe.write.reset(fds[1]);
    return true;
}

ChildOutcome notStarted(int error) {
    ChildOutcome outcome;
    outcome.end = ChildOutcome::End::notStarted;
    outcome.status = error;
    return outcome;
}

// Waits for `pid`, retrying on interruption.
int reap(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

} // namespace

ChildOutcome runChild(const ChildRequest& request) {
    if (request.argv.empty()) {
        return notStarted(EINVAL);
    }
    Pipe out;
    Pipe err;
    if (!makePipe(out) || !makePipe(err)) {
        return notStarted(errno);
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, out.write.get(), STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, err.write.get(), STDERR_FILENO);
    // A group of its own, so that whatever it starts is killed with it; default signal
    // handling and no blocked signals in the child, whatever this thread has.
    sigset_t none;
    sigset_t defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    ::posix_spawnattr_setpgroup(&attributes, 0);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                                POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    for (const std::string& word : request.argv) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        return notStarted(spawned);
    }
    out.write.reset();
    err.write.reset();

    ChildOutcome outcome;
    std::optional<ChildOutcome::End> stopped;
    const auto deadline = std::chrono::steady_clock::now() + request.wait;
    bool outOpen = true;
    bool errOpen = true;
    // The child's exit is watched beside its output, so that an exit with the output still
    // open (held by something it started) is told apart from a child that has not answered.
    // Its descriptor becomes readable when it exits; without one (before Linux 5.3) it is
    // asked every few milliseconds.
    Descriptor exitWatch(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    bool exited = false;
    const auto checkExit = [&] {
        if (exited) {
            return;
        }
        // Left unreaped until the end, so that neither its id nor its group's can be reused.
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == pid) {
            exited = true;
        }
    };
    char buffer[65536];
    for (;;) {
        checkExit();
        if (exited && !outOpen) {
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            stopped = ChildOutcome::End::timedOut;
            break;
        }
        long long slice = std::min<long long>(left.count() + 1, 60'000);
        if (exitWatch.get() < 0 && !exited) {
            slice = std::min<long long>(slice, 5);
        }
        pollfd fds[3] = {{outOpen ? out.read.get() : -1, POLLIN, 0},
                         {errOpen ? err.read.get() : -1, POLLIN, 0},
                         {exited ? -1 : exitWatch.get(), POLLIN, 0}};
        const int ready = ::poll(fds, 3, static_cast<int>(slice));
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            stopped = ChildOutcome::End::timedOut;
            break;
        }
        for (int i = 0; i < 2 && !stopped; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
                continue;
            }
            if (got <= 0) {
                (i == 0 ? outOpen : errOpen) = false;
                continue;
            }
            const auto size = static_cast<std::size_t>(got);
            if (i == 0) {
                if (outcome.out.size() + size > request.maxOutput) {
                    stopped = ChildOutcome::End::outputTooLong;
                } else {
                    outcome.out.append(buffer, size);
                }
            } else if (outcome.err.size() < request.maxError) {
                outcome.err.append(buffer, std::min(size, request.maxError - outcome.err.size()));
            }
        }
        if (stopped) {
            break;
        }
    }
    if (stopped) {
        ::kill(-pid, SIGKILL);
        ::kill(pid, SIGKILL);
        reap(pid);
        outcome.end = *stopped;
        outcome.exited = exited;
        outcome.outputEnded = !outOpen;
        return outcome;
    }
    // Over: what the child wrote to standard error before it exited is in the pipe already;
    // whatever it started may hold the pipe open, so only what is there now is read.
    while (errOpen && outcome.err.size() < request.maxError) {
        pollfd fd{err.read.get(), POLLIN, 0};
        if (::poll(&fd, 1, 0) <= 0) {
            break;
        }
        const ssize_t got = ::read(err.read.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        outcome.err.append(
            buffer, std::min(static_cast<std::size_t>(got), request.maxError - outcome.err.size()));
    }
    const int status = reap(pid);
    if (WIFEXITED(status)) {
        outcome.end = ChildOutcome::End::exited;
        outcome.status = WEXITSTATUS(status);
    } else {
        outcome.end = ChildOutcome::End::signalled;
        outcome.status = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return outcome;
}

} // namespace platform
