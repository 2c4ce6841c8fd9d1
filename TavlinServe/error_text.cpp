/*
 * Looks an error number up in a fixed table of texts by a linear scan. The table is constant data
 * and the texts are string literals, so a lookup allocates nothing and the returned view stays
 * valid for the life of the program.
 */
#include "TavlinServe/error_text.h"

#include <cerrno>

namespace TavlinServe {

namespace {

struct KnownError {
    int number;
    std::string_view text;
};

// What execve, and the steps before it, fail with.
constexpr KnownError knownErrors[] = {
    {EPERM, "Operation not permitted"},
    {ENOENT, "No such file or directory"},
    {EIO, "Input/output error"},
    {E2BIG, "Argument list too long"},
    {ENOEXEC, "Exec format error"},
    {ENOMEM, "Cannot allocate memory"},
    {EACCES, "Permission denied"},
    {EFAULT, "Bad address"},
    {ENOTDIR, "Not a directory"},
    {EISDIR, "Is a directory"},
    {EINVAL, "Invalid argument"},
    {ENFILE, "Too many open files in system"},
    {EMFILE, "Too many open files"},
    {ETXTBSY, "Text file busy"},
    {ENAMETOOLONG, "File name too long"},
    {ELOOP, "Too many levels of symbolic links"},
    {ELIBBAD, "Accessing a corrupted shared library"},
    {EAGAIN, "Resource temporarily unavailable"},
};

} // namespace

std::string_view errorText(int error) {
    for (const KnownError& known : knownErrors) {
        if (known.number == error) {
            return known.text;
        }
    }
    // An empty view tells the caller that the number is unknown, so it can print the number
    // instead.
    return {};
}

} // namespace TavlinServe
