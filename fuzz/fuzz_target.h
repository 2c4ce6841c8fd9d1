#pragma once

#include <cstddef>
#include <cstdint>

// What libFuzzer, or the replay of the saved inputs, calls in a target: the input, and for a
// target that needs it a one-time set-up before the first input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
