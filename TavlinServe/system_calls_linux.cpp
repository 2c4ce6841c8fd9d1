#include "TavlinServe/system_calls.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>

namespace TavlinServe::sys {

namespace {

// One system call with up to six arguments, as the kernel's calling convention has it.
long call(long number, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0, long f = 0) {
#if defined(__x86_64__)
    register long r10 __asm__("r10") = d;
    register long r8 __asm__("r8") = e;
    register long r9 __asm__("r9") = f;
    long result;
    __asm__ volatile("syscall"
                     : "=a"(result)
                     : "a"(number), "D"(a), "S"(b), "d"(c), "r"(r10), "r"(r8), "r"(r9)
                     : "rcx", "r11", "memory");
    return result;
#elif defined(__aarch64__)
    register long x8 __asm__("x8") = number;
    register long x0 __asm__("x0") = a;
    register long x1 __asm__("x1") = b;
    register long x2 __asm__("x2") = c;
    register long x3 __asm__("x3") = d;
    register long x4 __asm__("x4") = e;
    register long x5 __asm__("x5") = f;
    __asm__ volatile("svc #0"
                     : "+r"(x0)
                     : "r"(x8), "r"(x1), "r"(x2), "r"(x3), "r"(x4), "r"(x5)
                     : "memory");
    return x0;
#else
#error "tavlin-serve calls the kernel directly on x86-64 and AArch64 only"
#endif
}

long address(const void* pointer) {
    return reinterpret_cast<long>(pointer);
}

} // namespace

long openAt(int folder, const char* path, int flags, unsigned mode) {
    return call(SYS_openat, folder, address(path), flags, mode);
}

long readSome(int fd, void* buffer, std::size_t size) {
    return call(SYS_read, fd, address(buffer), static_cast<long>(size));
}

long writeSome(int fd, const void* data, std::size_t size) {
    return call(SYS_write, fd, address(data), static_cast<long>(size));
}

long closeFile(int fd) {
    return call(SYS_close, fd);
}

long statusAt(int folder, const char* path, struct stat* info, int flags) {
    // The C library's struct stat is the kernel's on both systems built for.
    return call(SYS_newfstatat, folder, address(path), address(info), flags);
}

long accessAt(int folder, const char* path, int mode) {
    return call(SYS_faccessat, folder, address(path), mode);
}

long makeFolder(const char* path, unsigned mode) {
    return call(SYS_mkdirat, AT_FDCWD, address(path), mode);
}

long changeMode(const char* path, unsigned mode) {
    return call(SYS_fchmodat, AT_FDCWD, address(path), mode);
}

long readLink(const char* path, char* buffer, std::size_t size) {
    return call(SYS_readlinkat, AT_FDCWD, address(path), address(buffer), static_cast<long>(size));
}

long duplicateTo(int fd, int target, int flags) {
    return call(SYS_dup3, fd, target, flags);
}

long fileControl(int fd, int command, long argument) {
    return call(SYS_fcntl, fd, command, argument);
}

long execute(const char* path, char* const* arguments, char* const* environment) {
    return call(SYS_execve, address(path), address(arguments), address(environment));
}

long closeFrom(int first) {
    // It can fail only where it is missing: an older kernel (ENOSYS), or a sandbox that
    // refuses calls it does not know (EPERM).
    if (call(SYS_close_range, first, ~0U, 0) == 0) {
        return 0;
    }
    const long folder = openAt(AT_FDCWD, "/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        return folder;
    }
    // Each record: inode (8 bytes), offset (8), length (2), type (1), the name and its zero.
    alignas(8) char records[4096];
    for (;;) {
        const long size = call(SYS_getdents64, folder, address(records), sizeof records);
        if (size <= 0) {
            break;
        }
        for (long at = 0; at < size;) {
            unsigned short length;
            __builtin_memcpy(&length, records + at + 16, sizeof length);
            const char* name = records + at + 19;
            long fd = 0;
            bool number = *name != '\0';
            for (const char* c = name; *c && number; ++c) {
                number = *c >= '0' && *c <= '9';
                fd = fd * 10 + (*c - '0');
            }
            if (number && fd >= first && fd != folder) {
                closeFile(static_cast<int>(fd));
            }
            at += length;
        }
    }
    closeFile(static_cast<int>(folder));
    return 0;
}

long userId() {
    return call(SYS_getuid);
}

long effectiveUserId() {
    return call(SYS_geteuid);
}

long makePipe(int fds[2], int flags) {
    return call(SYS_pipe2, address(fds), flags);
}

long forkProcess() {
    // clone with nothing shared and SIGCHLD at the end is fork.
    return call(SYS_clone, SIGCHLD);
}

long waitFor(long process, int* status) {
    return call(SYS_wait4, process, address(status), 0, 0);
}

void* mapMemory(std::size_t size) {
    const long result = call(SYS_mmap, 0, static_cast<long>(size), PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // Errors come back as -4095 to -1; every mapping lies above them.
    if (result < 0 && result > -4096) {
        return nullptr;
    }
    return reinterpret_cast<void*>(result);
}

void unmapMemory(void* pages, std::size_t size) {
    call(SYS_munmap, address(pages), static_cast<long>(size));
}

long protectReadOnly(void* pages, std::size_t size) {
    return call(SYS_mprotect, address(pages), static_cast<long>(size), PROT_READ);
}

void exitProcess(int status) {
    for (;;) {
        call(SYS_exit_group, status);
    }
}

} // namespace TavlinServe::sys
