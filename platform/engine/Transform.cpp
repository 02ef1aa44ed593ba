#include "platform/engine/Object.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace eng {

Transform* Transform::parent() const { return owner_->parent() ? &owner_->parent()->transform : nullptr; }

Mat4 Transform::localToWorld() const {
    Mat4 m = glm::translate(Mat4(1.f), localPosition) * glm::mat4_cast(localRotation) * glm::scale(Mat4(1.f), localScale);
    if (auto* p = parent()) return p->localToWorld() * m;
    return m;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    const Vec3 p = localPosition + localRotation * (localScale * local);
    if (auto* parentTransform = parent()) return parentTransform->TransformPoint(p);
    return p;
}

Vec3 Transform::position() const {
    if (auto* p = parent()) return Vec3(p->localToWorld() * Vec4(localPosition, 1.f));
    return localPosition;
}

void Transform::setPosition(const Vec3& world) {
    if (auto* p = parent()) localPosition = Vec3(glm::inverse(p->localToWorld()) * Vec4(world, 1.f));
    else localPosition = world;
}

Quat Transform::rotation() const {
    if (auto* p = parent()) return p->rotation() * localRotation;
    return localRotation;
}

void Transform::setRotation(const Quat& world) {
    if (auto* p = parent()) localRotation = glm::normalize(glm::inverse(p->rotation()) * world);
    else localRotation = glm::normalize(world);
}

Vec3 Transform::worldScale() const {
    if (auto* p = parent()) return p->worldScale() * localScale;
    return localScale;
}

namespace {
// Objects turned together (a field of spinning coins) turn by the same amount each frame, so the last turn is
// kept and reused when asked for again with the same bits.
struct LastTurn {
    bool kept = false;
    uint32_t bits[4] = {};
    Quat turn{1.f, 0.f, 0.f, 0.f};
};
thread_local LastTurn g_lastTurn;

const Quat& Turn(const Vec3& axis, float degrees) {
    const uint32_t bits[4] = {std::bit_cast<uint32_t>(degrees), std::bit_cast<uint32_t>(axis.x),
                              std::bit_cast<uint32_t>(axis.y), std::bit_cast<uint32_t>(axis.z)};
    if (!g_lastTurn.kept || std::memcmp(bits, g_lastTurn.bits, sizeof bits) != 0) {
        g_lastTurn.kept = true;
        std::memcpy(g_lastTurn.bits, bits, sizeof bits);
        g_lastTurn.turn = AngleAxis(degrees, axis);
    }
    return g_lastTurn.turn;
}
}  // namespace

void Transform::Rotate(const Vec3& axis, float degrees, Axes axes) {
    const Quat r = Turn(axis, degrees);
    if (axes == Axes::Local) localRotation = glm::normalize(localRotation * r);
    else setRotation(r * rotation());
}

}  // namespace eng
