// The memory functions the compiler calls for copies, fills and comparisons (and the few the
// launcher's code calls), for tavlin-serve, which links no C library. Each is a plain loop;
// the build keeps the compiler from turning these loops back into calls to themselves.

#include <cstddef>
// Its declarations, so that these definitions are the C library's functions (memchr for C++
// is declared there as two overloads of the one function).
#include <cstring>

#define TAVLIN_PLAIN_LOOPS __attribute__((used))

extern "C" {

TAVLIN_PLAIN_LOOPS void* memcpy(void* to, const void* from, std::size_t size) noexcept {
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
    for (std::size_t i = 0; i < size; ++i) {
        out[i] = in[i];
    }
    return to;
}

TAVLIN_PLAIN_LOOPS void* memmove(void* to, const void* from, std::size_t size) noexcept {
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
    if (out < in) {
        for (std::size_t i = 0; i < size; ++i) {
            out[i] = in[i];
        }
    } else {
        for (std::size_t i = size; i > 0; --i) {
            out[i - 1] = in[i - 1];
        }
    }
    return to;
}

TAVLIN_PLAIN_LOOPS void* memset(void* to, int value, std::size_t size) noexcept {
    auto* out = static_cast<unsigned char*>(to);
    for (std::size_t i = 0; i < size; ++i) {
        out[i] = static_cast<unsigned char>(value);
    }
    return to;
}

TAVLIN_PLAIN_LOOPS int memcmp(const void* a, const void* b, std::size_t size) noexcept {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    for (std::size_t i = 0; i < size; ++i) {
        if (x[i] != y[i]) {
            return x[i] < y[i] ? -1 : 1;
        }
    }
    return 0;
}

TAVLIN_PLAIN_LOOPS std::size_t strlen(const char* text) noexcept {
    std::size_t size = 0;
    while (text[size]) {
        ++size;
    }
    return size;
}

TAVLIN_PLAIN_LOOPS int strncmp(const char* a, const char* b, std::size_t size) noexcept {
    for (std::size_t i = 0; i < size; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y || x == 0) {
            return x < y ? -1 : (x > y ? 1 : 0);
        }
    }
    return 0;
}

} // extern "C"

// The C library's header declares memchr for C++ as two overloads of the one function.
TAVLIN_PLAIN_LOOPS const void* memchr(const void* bytes, int value, std::size_t size) noexcept {
    const auto* in = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) {
        if (in[i] == static_cast<unsigned char>(value)) {
            return in + i;
        }
    }
    return nullptr;
}
