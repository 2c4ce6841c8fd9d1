#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Takes fixed-size values off the front of a fuzz input; what is left is the payload. Past
// the end, values read as zero.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : bytes_(reinterpret_cast<const char*>(data), size) {}

    std::uint8_t byte() {
        if (bytes_.empty()) {
            return 0;
        }
        auto value = static_cast<std::uint8_t>(bytes_.front());
        bytes_.remove_prefix(1);
        return value;
    }

    std::uint64_t u64() {
        std::uint64_t value = 0;
        std::size_t n = bytes_.size() < sizeof value ? bytes_.size() : sizeof value;
        std::memcpy(&value, bytes_.data(), n);
        bytes_.remove_prefix(n);
        return value;
    }

    std::string_view rest() const { return bytes_; }

private:
    std::string_view bytes_;
};
