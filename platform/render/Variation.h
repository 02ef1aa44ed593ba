#pragma once
#include <cstdint>

namespace render {

// A number in [0, 1] that varies with `i` but is the same every run, so generated scenery never flickers
// between runs or frames.
inline float Variation(uint32_t i) {
    i = (i ^ 61u) ^ (i >> 16);
    i *= 9u;
    i ^= i >> 4;
    i *= 0x27d4eb2du;
    i ^= i >> 15;
    return static_cast<float>(i & 0xffffffu) / static_cast<float>(0xffffff);
}

}  // namespace render
