#pragma once
// Keeping a rotation at unit length, shared by the transform's inline writes (Object.h) and the rest.
#include "platform/engine/Math.h"

namespace eng::turn {

// A rotation computed from unit ones is off unit length by a rounding error, which one Newton step for 1/sqrt
// of its squared length `d` removes to well below float precision, without the square root and division that
// made turning objects wait. Anything further off takes the exact way.
inline bool NearUnit(float d) { return d > 0.999f && d < 1.001f; }
inline float NewtonScale(float d) { return 1.5f - 0.5f * d; }
// glm::normalize, kept out of the inline writes: they rarely need it.
[[gnu::noinline]] Quat Normalized(const Quat& q);
inline Quat Unit(const Quat& q) {
    const float d = glm::dot(q, q);
    if (!NearUnit(d)) [[unlikely]]
        return Normalized(q);
    return q * NewtonScale(d);
}

}  // namespace eng::turn
