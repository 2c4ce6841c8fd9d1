#include "TavlinServe/text_buffer.h"

#include "TavlinServe/system_calls.h"

#include <cstdint>
#include <cstring>

namespace TavlinServe {

namespace {

constexpr std::size_t pageSize = 4096;

} // namespace

TextBuffer::~TextBuffer() {
    if (mapped()) {
        sys::unmapMemory(data_, capacity_);
    }
}

bool TextBuffer::reserve(std::size_t size) {
    if (size < capacity_) {
        return true;
    }
    if (size > (std::size_t(1) << 40)) {
        return false;
    }
    std::size_t capacity = pageSize;
    while (capacity <= size) {
        capacity *= 2;
    }
    char* grown = static_cast<char*>(sys::mapMemory(capacity));
    if (!grown) {
        return false;
    }
    std::memcpy(grown, data_, size_ + 1);
    if (mapped()) {
        sys::unmapMemory(data_, capacity_);
    }
    data_ = grown;
    capacity_ = capacity;
    return true;
}

void TextBuffer::append(std::string_view text) {
    if (text.empty()) {
        return;
    }
    // Growing moves the bytes: a view of this text's own is found again after it.
    const auto at = reinterpret_cast<std::uintptr_t>(text.data());
    const auto start = reinterpret_cast<std::uintptr_t>(data_);
    const bool own = at >= start && at < start + size_;
    const std::size_t offset = own ? at - start : 0;
    if (!reserve(size_ + text.size())) {
        failed_ = true;
        return;
    }
    const char* from = own ? data_ + offset : text.data();
    std::memmove(data_ + size_, from, text.size());
    size_ += text.size();
    data_[size_] = '\0';
}

void TextBuffer::appendDecimal(unsigned long number) {
    char digits[20];
    std::size_t count = 0;
    do {
        digits[sizeof digits - ++count] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    append(std::string_view(digits + sizeof digits - count, count));
}

void TextBuffer::truncate(std::size_t size) {
    if (size < size_) {
        size_ = size;
        data_[size_] = '\0';
    }
}

} // namespace TavlinServe
