/*
 * Copies contentsFolderIn's view into a string that can outlive the argument.
 */
#include "platform/bundle_layout.h"

namespace platform::bundle {

std::string contentsFolderOf(std::string_view program) {
    return std::string(contentsFolderIn(program));
}

} // namespace platform::bundle
