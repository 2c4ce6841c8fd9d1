#include "widgets/command_line/version.h"

// The build defines TAVLIN_VERSION for this file alone (widgets/command_line/CMakeLists.txt).
std::string_view projectVersion() {
    return TAVLIN_VERSION;
}
