/*
 * Turns a seed into a repeatable stream of 64-bit numbers and maps that stream to integer and
 * float ranges. Both ranges draw through Next, so a draw by one shifts what the other returns
 * later.
 */
#include "platform/engine/Random.h"

#include <cstdint>

namespace eng {

static uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void Random::Seed(uint64_t seed) {
    // Each call advances `seed`, so the four words come from different inputs.
    for (auto& s : s_) s = SplitMix(seed);
}

// `k` must be 1 to 63, as a shift by 64 is undefined.
static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t Random::Next() {  // xoshiro256**
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened first, because `hi - lo` can overflow an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    // With a span of 10, UINT64_MAX % 10 is 5, so the top six values are redrawn.
    do r = Next();
    while (r >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(r % span));
}

float Random::value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1u << 24); }

float Random::Range(float lo, float hi) { return lo + (hi - lo) * value(); }

}  // namespace eng
