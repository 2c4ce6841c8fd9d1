#pragma once

#include <cstdint>
#include <string>

namespace KeyHelper {

// A status code of a keyring call, in the keychain's numbering (see key_store.h).
using Status = std::int32_t;

// Everything that can go wrong in the key store.
struct Failure {
    enum class Case { keychain, notFound, badKey };

    Case kind = Case::keychain;
    Status status = 0; // only for `keychain`; zero otherwise

    static Failure keychain(Status status) { return {Case::keychain, status}; }
    static Failure notFound() { return {Case::notFound, 0}; }
    static Failure badKey() { return {Case::badKey, 0}; }

    bool operator==(const Failure&) const = default;
};

// The case name; for `keychain` followed by the status in parentheses: "keychain(-1)".
std::string text(const Failure& failure);

} // namespace KeyHelper
