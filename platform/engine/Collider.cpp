#include "platform/engine/Collider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {
uint32_t g_nextColliderId = 1;

void BoxAabb(Collider::WorldShape& s) {
    Vec3 ext(0.f);
    for (int i = 0; i < 3; ++i) ext += glm::abs(s.axes[i]) * s.half[i];
    s.aabbMin = s.center - ext;
    s.aabbMax = s.center + ext;
}

float Project(const Collider::WorldShape& box, const Vec3& axis) {
    return std::fabs(glm::dot(box.axes[0], axis)) * box.half.x + std::fabs(glm::dot(box.axes[1], axis)) * box.half.y +
           std::fabs(glm::dot(box.axes[2], axis)) * box.half.z;
}

bool BoxBox(const Collider::WorldShape& a, const Collider::WorldShape& b) {
    const Vec3 d = b.center - a.center;
    auto separated = [&](const Vec3& axis) {
        const float len2 = glm::dot(axis, axis);
        if (len2 < 1e-10f) return false;  // parallel edges give no axis
        return std::fabs(glm::dot(d, axis)) > Project(a, axis) + Project(b, axis) + 1e-6f * std::sqrt(len2);
    };
    for (int i = 0; i < 3; ++i)
        if (separated(a.axes[i]) || separated(b.axes[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(glm::cross(a.axes[i], b.axes[j]))) return false;
    return true;
}

bool SphereBox(const Collider::WorldShape& s, const Collider::WorldShape& b) {
    const Vec3 d = s.center - b.center;
    Vec3 closest = b.center;
    for (int i = 0; i < 3; ++i) {
        const float t = std::clamp(glm::dot(d, b.axes[i]), -b.half[i], b.half[i]);
        closest += b.axes[i] * t;
    }
    const Vec3 off = s.center - closest;
    return glm::dot(off, off) <= s.half.x * s.half.x;
}
}  // namespace

Collider::Collider() : id_(g_nextColliderId++) {}
Collider::Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger), center(o.center), id_(g_nextColliderId++) {}
Collider::~Collider() = default;

const Collider::WorldShape& Collider::CurrentShape() {
    const Transform& t = transform();
    if (t.parent()) {
        // A parent's transform would have to be compared too; children with colliders are rare.
        cached_ = false;
        shape_ = Shape();
        return shape_;
    }
    const Inputs now{t.localPosition, t.localScale, center, Dimensions(),
                     TurnsWithObject() ? t.localRotation : Quat(1.f, 0.f, 0.f, 0.f)};
    if (!cached_ || std::memcmp(&now, &inputs_, sizeof now) != 0) {
        shape_ = Shape();
        inputs_ = now;
        cached_ = true;
    }
    return shape_;
}

Collider::WorldShape BoxCollider::Shape() const {
    const Transform& t = transform();
    const glm::mat3 r = glm::mat3_cast(t.rotation());
    const Vec3 scale = glm::abs(t.worldScale());
    WorldShape s;
    s.kind = WorldShape::Kind::Box;
    s.center = t.TransformPoint(center);
    s.axes[0] = r[0];
    s.axes[1] = r[1];
    s.axes[2] = r[2];
    s.half = glm::abs(size) * scale * 0.5f;
    BoxAabb(s);
    return s;
}

Collider::WorldShape SphereCollider::Shape() const {
    const Transform& t = transform();
    const Vec3 scale = glm::abs(t.worldScale());
    WorldShape s;
    s.kind = WorldShape::Kind::Sphere;
    s.center = t.TransformPoint(center);
    const float r = std::fabs(radius) * std::max({scale.x, scale.y, scale.z});
    s.half = Vec3(r);
    s.axes[0] = {1, 0, 0};
    s.axes[1] = {0, 1, 0};
    s.axes[2] = {0, 0, 1};
    s.aabbMin = s.center - Vec3(r);
    s.aabbMax = s.center + Vec3(r);
    return s;
}

bool Overlaps(const Collider::WorldShape& a, const Collider::WorldShape& b) {
    using K = Collider::WorldShape::Kind;
    if (a.kind == K::Sphere && b.kind == K::Sphere) {
        const Vec3 d = a.center - b.center;
        const float r = a.half.x + b.half.x;
        return glm::dot(d, d) <= r * r;
    }
    if (a.kind == K::Sphere) return SphereBox(a, b);
    if (b.kind == K::Sphere) return SphereBox(b, a);
    return BoxBox(a, b);
}

void TriggerWorld::Step(const std::vector<Collider*>& colliders, std::vector<Pair>& entered) {
    entered.clear();
    // The same colliders as last step keep last step's order, which is nearly sorted already: the insertion
    // sort below then costs a pass, where a full sort of the shapes cost a sort every step.
    const bool sameSet = colliders.size() == items_.size() &&
                         std::equal(colliders.begin(), colliders.end(), items_.begin(),
                                    [](const Collider* c, const Item& item) { return c == item.c; });
    items_.resize(colliders.size());
    for (std::size_t i = 0; i < colliders.size(); ++i) items_[i] = {colliders[i], &colliders[i]->CurrentShape()};
    if (!sameSet) {
        order_.resize(items_.size());
        for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<uint32_t>(i);
    }
    // Sweep along x: only shapes whose x-extents meet are tested.
    for (std::size_t i = 1; i < order_.size(); ++i) {
        const uint32_t moving = order_[i];
        const float key = items_[moving].s->aabbMin.x;
        std::size_t j = i;
        for (; j > 0 && items_[order_[j - 1]].s->aabbMin.x > key; --j) order_[j] = order_[j - 1];
        order_[j] = moving;
    }
    current_.clear();
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const Item& a = items_[order_[i]];
        for (std::size_t j = i + 1; j < order_.size() && items_[order_[j]].s->aabbMin.x <= a.s->aabbMax.x; ++j) {
            const Item& b = items_[order_[j]];
            // A trigger reacts to solid bodies only: two triggers never meet (a coin left overlapping the finish
            // line is not a rider), and two solid bodies have no physics here to meet with.
            if (a.c->isTrigger == b.c->isTrigger) continue;
            if (&a.c->object() == &b.c->object()) continue;
            if (a.s->aabbMin.y > b.s->aabbMax.y || b.s->aabbMin.y > a.s->aabbMax.y) continue;
            if (a.s->aabbMin.z > b.s->aabbMax.z || b.s->aabbMin.z > a.s->aabbMax.z) continue;
            if (!Overlaps(*a.s, *b.s)) continue;
            const uint32_t lo = std::min(a.c->id(), b.c->id()), hi = std::max(a.c->id(), b.c->id());
            const uint64_t key = (static_cast<uint64_t>(lo) << 32) | hi;
            current_.push_back(key);
            if (!std::binary_search(previous_.begin(), previous_.end(), key)) {
                // Report in id order so the same scene gives the same order of calls everywhere.
                entered.push_back(a.c->id() < b.c->id() ? Pair{a.c, b.c} : Pair{b.c, a.c});
            }
        }
    }
    std::sort(current_.begin(), current_.end());
    previous_.swap(current_);
    // Order of calls by pair, not by sweep position.
    std::sort(entered.begin(), entered.end(), [](const Pair& x, const Pair& y) {
        return x.a->id() != y.a->id() ? x.a->id() < y.a->id() : x.b->id() < y.b->id();
    });
}

}  // namespace eng
