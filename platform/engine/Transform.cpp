#include "platform/engine/Object.h"

namespace eng {

Transform* Transform::parent() const { return owner_->parent() ? &owner_->parent()->transform : nullptr; }

Mat4 Transform::localToWorld() const {
    Mat4 m = glm::translate(Mat4(1.f), localPosition) * glm::mat4_cast(localRotation) * glm::scale(Mat4(1.f), localScale);
    if (auto* p = parent()) return p->localToWorld() * m;
    return m;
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

void Transform::Rotate(const Vec3& axis, float degrees, Axes axes) {
    const Quat r = AngleAxis(degrees, axis);
    if (axes == Axes::Local) localRotation = glm::normalize(localRotation * r);
    else setRotation(r * rotation());
}

}  // namespace eng
