#pragma once
#include <cstdint>

namespace eng {

// Seedable and the same on every platform (no standard distribution, whose results differ between libraries).
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    int Range(int minInclusive, int maxExclusive);  // maxExclusive <= minInclusive gives minInclusive
    float Range(float minInclusive, float maxInclusive);
    float value();  // [0, 1]
    uint64_t Next();

private:
    uint64_t s_[4];
};

}  // namespace eng
