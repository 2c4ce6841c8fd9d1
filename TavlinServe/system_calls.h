#pragma once

#include <cstddef>
#include <sys/stat.h>

// The few system services the launcher uses, called without the C library: the launcher
// starts and execs before any C library would have finished its own start-up. Each returns
// what the system returns, and a failure as the negated error number (-ENOENT), never errno.
namespace TavlinServe::sys {

long openAt(int folder, const char* path, int flags, unsigned mode = 0);
long readSome(int fd, void* buffer, std::size_t size);
long writeSome(int fd, const void* data, std::size_t size);
long closeFile(int fd);
long statusAt(int folder, const char* path, struct stat* info, int flags = 0);
long accessAt(int folder, const char* path, int mode); // against the real user, as access()
long makeFolder(const char* path, unsigned mode);
long changeMode(const char* path, unsigned mode);
long readLink(const char* path, char* buffer, std::size_t size);
long duplicateTo(int fd, int target, int flags = 0); // target must differ from fd
long fileControl(int fd, int command, long argument = 0);
long execute(const char* path, char* const* arguments, char* const* environment);
// Closes every descriptor from `first` up (close_range; where that is missing, before Linux
// 5.9 or in a sandbox that refuses it, those that /proc/self/fd lists).
long closeFrom(int first);
long userId();
long effectiveUserId();
long makePipe(int fds[2], int flags);
long forkProcess();                      // 0 in the child, the child's id in the parent
long waitFor(long process, int* status); // the process that ended
void* mapMemory(std::size_t size);       // fresh zeroed pages; nullptr when there are none
void unmapMemory(void* pages, std::size_t size);
long protectReadOnly(void* pages, std::size_t size);
[[noreturn]] void exitProcess(int status);

} // namespace TavlinServe::sys
