#pragma once
// Vector maths for the whole game: GLM, Y-up world, an object's forward is +Z, right +X, up +Y.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Euler angles in degrees, applied about Z, then X, then Y (the convention of the common game engines,
// which scene settings such as (-90, 90, 0) are written in).
Quat EulerToQuat(const Vec3& degrees);
Vec3 QuatToEuler(const Quat& q);  // degrees, each in [0, 360)
// An axis of unit length is used as it is: the usual axes turn objects every frame.
inline Quat AngleAxis(float degrees, const Vec3& axis) {
    const Vec3 unit = glm::dot(axis, axis) == 1.f ? axis : glm::normalize(axis);
    return glm::angleAxis(glm::radians(degrees), unit);
}

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // screen space: origin top-left, y grows downward
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

}  // namespace eng
