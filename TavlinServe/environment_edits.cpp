#include "TavlinServe/environment_edits.h"

#include "TavlinServe/launch_plan.h"
#include "TavlinServe/system_calls.h"

#include <cstring>

namespace TavlinServe {

namespace {

// The value of `entry` when it is `name`=value, else nullptr.
const char* valueIn(const char* entry, std::string_view name) {
    if (std::strncmp(entry, name.data(), name.size()) != 0 || entry[name.size()] != '=') {
        return nullptr;
    }
    return entry + name.size() + 1;
}

// An entry that is no NAME=value pair: no "=" at all, or nothing before the first. Whoever
// reads such an entry makes a name of it as it pleases (the key helper takes "NODE_OPTIONS"
// and "=NODE_PATH=/x" as those variables), so none is handed on.
bool isMalformed(const char* entry) {
    if (entry[0] == '=') {
        return true;
    }
    for (const char* c = entry; *c; ++c) {
        if (*c == '=') {
            return false;
        }
    }
    return true;
}

bool isRemoved(const char* entry) {
    if (isMalformed(entry)) {
        return true;
    }
    for (std::string_view name : removedVariables) {
        if (valueIn(entry, name)) {
            return true;
        }
    }
    return false;
}

} // namespace

const char* variable(char* const* environment, std::string_view name) {
    for (; environment && *environment; ++environment) {
        if (const char* value = valueIn(*environment, name)) {
            return value;
        }
    }
    return nullptr;
}

ServiceEnvironment::ServiceEnvironment(char* const* environment, std::string_view home) {
    homeEntry_.append(homeVariable);
    homeEntry_.append("=");
    homeEntry_.append(home);
    std::size_t count = 0;
    while (environment && environment[count]) {
        ++count;
    }
    if (homeEntry_.failed()) {
        return;
    }
    if (count + 2 <= inlineEntries) {
        entries_ = inline_;
    } else {
        mapped_ = (count + 2) * sizeof(char*);
        entries_ = static_cast<char**>(sys::mapMemory(mapped_));
        if (!entries_) {
            return;
        }
    }
    std::size_t kept = 0;
    bool homeSet = false;
    for (std::size_t i = 0; i < count; ++i) {
        char* entry = environment[i];
        if (valueIn(entry, homeVariable)) {
            if (!homeSet) {
                entries_[kept++] = homeEntry_.data();
                homeSet = true;
            }
        } else if (!isRemoved(entry)) {
            entries_[kept++] = entry;
        }
    }
    if (!homeSet) {
        entries_[kept++] = homeEntry_.data();
    }
    entries_[kept] = nullptr;
}

ServiceEnvironment::~ServiceEnvironment() {
    if (mapped_ > 0 && entries_) {
        sys::unmapMemory(entries_, mapped_);
    }
}

} // namespace TavlinServe
