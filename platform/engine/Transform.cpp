#include "platform/engine/Object.h"

#include <bit>
#include <cstdint>

namespace eng {

Mat4 Transform::localToWorld() const {
    Mat4 m = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1.f), localScale_);
    if (auto* p = parent()) return p->localToWorld() * m;
    return m;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    const Vec3 p = localPosition_ + localRotation_ * (localScale_ * local);
    if (auto* parentTransform = parent()) return parentTransform->TransformPoint(p);
    return p;
}

Vec3 Transform::position() const {
    if (auto* p = parent()) return Vec3(p->localToWorld() * Vec4(localPosition_, 1.f));
    return localPosition_;
}

void Transform::setPosition(const Vec3& world) {
    if (auto* p = parent()) localPosition_ = Vec3(glm::inverse(p->localToWorld()) * Vec4(world, 1.f));
    else localPosition_ = world;
    MarkChanged();
}

Quat Transform::rotation() const {
    if (auto* p = parent()) return p->rotation() * localRotation_;
    return localRotation_;
}

namespace {
// A rotation computed from unit ones is off unit length by a rounding error, which one Newton step for 1/sqrt
// of its squared length `d` removes to well below float precision, without the square root and division that
// made turning objects wait. Anything further off takes the exact way.
bool NearUnit(float d) { return d > 0.999f && d < 1.001f; }
float NewtonScale(float d) { return 1.5f - 0.5f * d; }
Quat Unit(const Quat& q) {
    const float d = glm::dot(q, q);
    return NearUnit(d) ? q * NewtonScale(d) : glm::normalize(q);
}
}  // namespace

void Transform::setRotation(const Quat& world) {
    if (auto* p = parent()) localRotation_ = glm::normalize(glm::inverse(p->rotation()) * world);
    else localRotation_ = Unit(world);
    MarkChanged();
}

Vec3 Transform::worldScale() const {
    if (auto* p = parent()) return p->worldScale() * localScale_;
    return localScale_;
}

namespace {
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// Objects turned together (a field of spinning coins) turn by the same amount each frame, so the last turn is
// kept and reused when asked for again with the same bits.
struct LastTurn {
    bool kept = false;
    uint32_t bits[4] = {};  // degrees, then the axis
    Quat turn{1.f, 0.f, 0.f, 0.f};
    int about = -1;  // 0, 1 or 2 when the turn is about that axis alone (the usual case); -1 otherwise
    float length2 = 1.f;  // of the turn

    bool Is(const Vec3& axis, float degrees) const {
        return kept && bits[0] == Bits(degrees) && bits[1] == Bits(axis.x) && bits[2] == Bits(axis.y) &&
               bits[3] == Bits(axis.z);
    }
    [[gnu::noinline]] void Keep(const Vec3& axis, float degrees) {
        kept = true;
        bits[0] = Bits(degrees);
        bits[1] = Bits(axis.x);
        bits[2] = Bits(axis.y);
        bits[3] = Bits(axis.z);
        turn = AngleAxis(degrees, axis);
        const Quat& r = turn;
        length2 = glm::dot(r, r);
        about = r.y == 0.f && r.z == 0.f ? 0 : r.x == 0.f && r.z == 0.f ? 1 : r.x == 0.f && r.y == 0.f ? 2 : -1;
    }
};
thread_local LastTurn g_lastTurn;

// q * t.turn. A turn about one axis alone has two parts of zero: q * (c, s about the axis) is c q plus s times
// q's parts swapped about, which is half the work of a whole product.
Quat Times(const Quat& q, const LastTurn& t) {
    const Quat& r = t.turn;
    if (t.about == 1) {
        const float c = r.w, s = r.y;
        return Quat(c * q.w - s * q.y, c * q.x - s * q.z, c * q.y + s * q.w, c * q.z + s * q.x);
    }
    if (t.about == 0) {
        const float c = r.w, s = r.x;
        return Quat(c * q.w - s * q.x, c * q.x + s * q.w, c * q.y + s * q.z, c * q.z - s * q.y);
    }
    if (t.about == 2) {
        const float c = r.w, s = r.z;
        return Quat(c * q.w - s * q.z, c * q.x + s * q.y, c * q.y - s * q.x, c * q.z + s * q.w);
    }
    return q * r;
}
// q * t.turn at unit length. The length it corrects is |q| |turn|, known before the product, so the
// correction does not wait for it.
Quat TurnedUnit(const Quat& q, const LastTurn& t) {
    const float d = glm::dot(q, q) * t.length2;
    const Quat turned = Times(q, t);
    return NearUnit(d) ? turned * NewtonScale(d) : glm::normalize(turned);
}
}  // namespace

void Transform::Rotate(const Vec3& axis, float degrees, Axes axes) {
    LastTurn& t = g_lastTurn;
    if (!t.Is(axis, degrees)) t.Keep(axis, degrees);
    if (axes == Axes::Local) setLocalRotation(TurnedUnit(localRotation_, t));
    else setRotation(t.turn * rotation());
}

}  // namespace eng
