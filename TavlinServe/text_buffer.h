#pragma once

#include <cstddef>
#include <string_view>

// A growing text for code that runs without the C library, always followed by a zero byte.
// A short text lives inside the object; a longer one in pages of its own (every fresh page
// costs the launcher a fault, so the usual paths fit inside). A text that could not grow
// keeps what it had and says so through failed().
namespace TavlinServe {

class TextBuffer {
public:
    TextBuffer() { inline_[0] = '\0'; }
    ~TextBuffer();
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    void append(std::string_view text);
    void appendDecimal(unsigned long number);
    void clear() { truncate(0); }
    void truncate(std::size_t size); // to at most `size` bytes

    std::string_view view() const { return {data_, size_}; }
    const char* c_str() const { return data_; }
    char* data() { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    char back() const { return data_[size_ - 1]; }
    bool failed() const { return failed_; }

private:
    bool reserve(std::size_t size);

    static constexpr std::size_t inlineCapacity = 256;

    bool mapped() const { return data_ != inline_; }

    char inline_[inlineCapacity];
    char* data_ = inline_;
    std::size_t size_ = 0;
    std::size_t capacity_ = inlineCapacity; // the zero byte's included
    bool failed_ = false;
};

} // namespace TavlinServe
