#pragma once

#include <cstdio>
#include <cstdlib>

// A property every input must keep. A broken one stops the run with the condition and its
// place, so the fuzzer saves the input and a replay fails.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
