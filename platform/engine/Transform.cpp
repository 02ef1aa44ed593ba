#include "platform/engine/Object.h"

#include <bit>
#include <cstdint>
#include <cstring>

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

void Transform::SetPositionUnderParent(const Vec3& world) {
    localPosition_ = Vec3(glm::inverse(parent()->localToWorld()) * Vec4(world, 1.f));
    MarkChanged(kPlaceWrite);
}

Quat Transform::rotation() const {
    if (auto* p = parent()) return p->rotation() * localRotation_;
    return localRotation_;
}

using turn::NearUnit;
using turn::NewtonScale;

Quat turn::Normalized(const Quat& q) { return glm::normalize(q); }

void Transform::SetRotationUnderParent(const Quat& world) {
    localRotation_ = glm::normalize(glm::inverse(parent()->rotation()) * world);
    MarkChanged(kTurnWrite);
}

Vec3 Transform::worldScale() const {
    if (auto* p = parent()) return p->worldScale() * localScale_;
    return localScale_;
}

namespace {
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }
using Parts = float __attribute__((vector_size(16)));  // x, y, z, w, as a Quat holds them

// Objects turned together (a field of spinning coins) turn by the same amount each frame, so the last turn is
// kept and reused when asked for again with the same bits.
struct LastTurn {
    bool kept = false;
    uint32_t bits[4] = {};  // degrees, then the axis
    Quat turn{1.f, 0.f, 0.f, 0.f};
    int about = -1;  // 0, 1 or 2 when the turn is about that axis alone (the usual case); -1 otherwise
    float length2 = 1.f;  // of the turn
    Parts cosines{}, sines{};  // of a turn about one axis, laid out for TurnedAboutAxis

    bool Is(const Vec3& axis, float degrees) const { return kept && SameBits(axis, degrees); }
    bool SameBits(const Vec3& axis, float degrees) const {
        // The axis's x and y as one word: a coin's turn is checked every frame.
        uint64_t xy, keptXy;
        std::memcpy(&xy, &axis, sizeof xy);
        std::memcpy(&keptXy, &bits[1], sizeof keptXy);
        return bits[0] == Bits(degrees) && keptXy == xy && bits[3] == Bits(axis.z);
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
        const float c = r.w, s = about == 0 ? r.x : about == 1 ? r.y : r.z;
        cosines = Parts{c, c, c, c};
        sines = about == 0 ? Parts{s, s, -s, -s} : about == 1 ? Parts{-s, s, s, -s} : Parts{s, -s, s, -s};
    }
};
thread_local LastTurn g_lastTurn;

// q * t.turn. A turn about one axis alone has two parts of zero: q * (c, s about the axis) is c q plus s times
// q's parts swapped about, which is half the work of a whole product. Worked on all four parts at once (the
// same products and sums in the same order, so the same bits as part by part), since a field of coins turns
// every frame.
Parts PartsOf(const Quat& q) {
    Parts p;
    std::memcpy(&p, &q, sizeof p);
    return p;
}
Quat QuatOf(Parts p) {
    Quat q;
    std::memcpy(&q, &p, sizeof q);
    return q;
}
// The parts of q swapped about the turn's axis, each with the sign of the turn's sine it is multiplied by.
Parts Swapped(Parts q, int about) {
    if (about == 1) return __builtin_shufflevector(q, q, 2, 3, 0, 1);  // z, w, x, y by -s, s, s, -s
    if (about == 0) return __builtin_shufflevector(q, q, 3, 2, 1, 0);  // w, z, y, x by s, s, -s, -s
    return __builtin_shufflevector(q, q, 1, 0, 3, 2);                  // y, x, w, z by s, -s, s, -s
}
// q * t.turn at unit length, for a turn about one axis. The length it corrects is |q| |turn|, known before the
// product, so the correction does not wait for it.
// In line on the usual way, which then makes no call.
[[gnu::always_inline]] inline Quat TurnedAboutAxis(const Quat& q, const LastTurn& t) {
    const Parts p = PartsOf(q);
    const Parts squares = p * p;
    // glm's order: (w w + x x) + (y y + z z).
    const Parts pairs = squares + __builtin_shufflevector(squares, squares, 3, 2, 1, 0);
    const float d = (pairs[0] + pairs[1]) * t.length2;
    const Parts turned = t.cosines * p + t.sines * Swapped(p, t.about);
    if (!NearUnit(d)) return glm::normalize(QuatOf(turned));
    const float scale = NewtonScale(d);
    return QuatOf(turned * Parts{scale, scale, scale, scale});
}

// Every turn but the usual one: a new angle or axis, an axis of the world's, or one about no single axis.
[[gnu::noinline]] void TurnOtherwise(Transform& transform, const Vec3& axis, float degrees, Axes axes) {
    LastTurn& t = g_lastTurn;
    if (!t.Is(axis, degrees)) t.Keep(axis, degrees);
    if (axes == Axes::World) {
        transform.setRotation(t.turn * transform.rotation());
    } else if (t.about >= 0) {
        transform.setLocalRotation(TurnedAboutAxis(transform.localRotation(), t));
    } else {
        const Quat& q = transform.localRotation();
        const float d = glm::dot(q, q) * t.length2;
        const Quat turned = q * t.turn;
        transform.setLocalRotation(NearUnit(d) ? turned * NewtonScale(d) : glm::normalize(turned));
    }
}
}  // namespace

void Transform::Rotate(const Vec3& axis, float degrees, Axes axes) {
    // The usual turn (the same as the last, about one axis of the object's own) takes no call. A turn about one
    // axis is only ever a kept one.
    const LastTurn& t = g_lastTurn;
    if (axes == Axes::Local && t.about >= 0 && t.SameBits(axis, degrees))
        setLocalRotation(TurnedAboutAxis(localRotation_, t));
    else
        TurnOtherwise(*this, axis, degrees, axes);
}

}  // namespace eng
