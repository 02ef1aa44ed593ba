/*
 * Converts Euler degrees to quaternions and back under one order, Y*X*Z, so angles read from a
 * rotation rebuild it.
 */
#include "platform/engine/Math.h"

#include <cmath>

namespace eng {

Quat EulerToQuat(const Vec3& d) {
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

static float Wrap360(float a) {
    a = std::fmod(a, 360.f);
    if (a < 0) a += 360.f;
    // A tiny negative such as -1e-6 plus 360 rounds to 360 itself, outside [0, 360).
    if (a >= 360.f - 1e-4f) a = 0.f;
    return a;
}

Vec3 QuatToEuler(const Quat& q) {
    // Inverse of Y*X*Z: read the rotated basis.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; forward = m[2], up = m[1], right = m[0]
    float sx = -m[2][1];
    sx = std::fmax(-1.f, std::fmin(1.f, sx));
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Pitch near ±90 makes yaw and roll turn about one axis, so yaw takes the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace eng
