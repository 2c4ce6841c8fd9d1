#pragma once

#include "TavlinServe/text_buffer.h"

#include <cstddef>
#include <string_view>

// The environment the service's Node is started with.
namespace TavlinServe {

// The value of the first `name`=value entry of `environment`, or nullptr.
const char* variable(char* const* environment, std::string_view name);

// `environment` with TAVLIN_HOME set to `home`, in the place of its first entry or else at
// the end, and without any other TAVLIN_HOME entry or any entry of the variables the
// launcher removes, and without entries that are no NAME=value pair (no "=", or an empty
// name).
class ServiceEnvironment {
public:
    ServiceEnvironment(char* const* environment, std::string_view home);
    ~ServiceEnvironment();
    ServiceEnvironment(const ServiceEnvironment&) = delete;
    ServiceEnvironment& operator=(const ServiceEnvironment&) = delete;

    // The entries, ending in nullptr; nullptr when there was no memory for them.
    char* const* entries() const { return entries_; }

private:
    static constexpr std::size_t inlineEntries = 128;

    char* inline_[inlineEntries];
    char** entries_ = nullptr;
    std::size_t mapped_ = 0; // bytes of pages holding the entries when they are not inline
    TextBuffer homeEntry_;
};

} // namespace TavlinServe
