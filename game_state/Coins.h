#pragma once
#include <climits>
#include <cstdint>

namespace game_state {

// Every addition to a coin balance saturates at the 32-bit limits: a balance never wraps negative.
inline int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t s = static_cast<int64_t>(a) + b;
    if (s > INT32_MAX) return INT32_MAX;
    if (s < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(s);
}

}  // namespace game_state
