/*
 * Leaves the replacement to GLib's g_file_set_contents_full and turns a failure into an errno
 * number in a FileError.
 */
#include "platform/atomic_file.h"

#include <glib.h>

#include <cerrno>
#include <string>

namespace platform {
namespace {

// GLib reports file errors in its own numbering; the system's number is what we pass on.
int errorNumber(const GError* error) {
    // Codes from another error domain are numbered differently and can't be read as GFileError. A
    // failure without an error object also becomes EIO, since 0 would count as success below.
    if (error == nullptr || error->domain != G_FILE_ERROR) {
        return EIO;
    }
    switch (static_cast<GFileError>(error->code)) {
    case G_FILE_ERROR_EXIST:
        return EEXIST;
    case G_FILE_ERROR_ISDIR:
        return EISDIR;
    case G_FILE_ERROR_ACCES:
        return EACCES;
    case G_FILE_ERROR_NAMETOOLONG:
        return ENAMETOOLONG;
    case G_FILE_ERROR_NOENT:
        return ENOENT;
    case G_FILE_ERROR_NOTDIR:
        return ENOTDIR;
    case G_FILE_ERROR_ROFS:
        return EROFS;
    case G_FILE_ERROR_LOOP:
        return ELOOP;
    case G_FILE_ERROR_NOSPC:
        return ENOSPC;
    case G_FILE_ERROR_NOMEM:
        return ENOMEM;
    case G_FILE_ERROR_MFILE:
        return EMFILE;
    case G_FILE_ERROR_NFILE:
        return ENFILE;
    case G_FILE_ERROR_PERM:
        return EPERM;
    case G_FILE_ERROR_INTR:
        return EINTR;
    default:
        return EIO;
    }
}

} // namespace

Result<void, FileError> replaceFileAtomically(std::string_view path, std::string_view bytes,
                                              int mode) {
    // A string_view need not end in a null byte, which GLib's path argument requires.
    std::string file(path);
    GError* error = nullptr;
    // CONSISTENT asks for the write to a temporary file and the rename, DURABLE for the flush to
    // disk.
    auto flags = static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT |
                                                    G_FILE_SET_CONTENTS_DURABLE);
    const gboolean ok = g_file_set_contents_full(
        file.c_str(), bytes.data(), static_cast<gssize>(bytes.size()), flags, mode, &error);
    // The number must be read before the error is freed.
    const int number = ok != FALSE ? 0 : errorNumber(error);
    if (error != nullptr) {
        g_error_free(error);
    }
    if (number != 0) {
        return Err{FileError{number}};
    }
    return {};
}

} // namespace platform
