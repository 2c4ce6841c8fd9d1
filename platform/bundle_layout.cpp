#include "platform/bundle_layout.h"

#include "platform/path_text.h"

namespace platform::bundle {

std::string contentsFolderOf(std::string_view program) {
    return deletingLastComponent(deletingLastComponent(program));
}

} // namespace platform::bundle
