#include "platform/atomic_file.h"

#include <glib.h>

#include <string>

namespace platform {

bool replaceFileAtomically(std::string_view path, std::string_view bytes, int mode) {
    std::string file(path);
    GError* error = nullptr;
    auto flags = static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT |
                                                    G_FILE_SET_CONTENTS_DURABLE);
    gboolean ok = g_file_set_contents_full(file.c_str(), bytes.data(),
                                           static_cast<gssize>(bytes.size()), flags, mode, &error);
    if (error != nullptr) {
        g_error_free(error);
    }
    return ok != FALSE;
}

} // namespace platform
