#include "platform/engine/Collider.h"

#include <algorithm>
#include <bit>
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

Collider::Collider(Kind kind) : kind_(kind), id_(g_nextColliderId++) {}
Collider::Collider(const Collider& o)
    : Component(o), isTrigger(o.isTrigger), center(o.center), kind_(o.kind_), id_(g_nextColliderId++) {}
Collider::~Collider() = default;

namespace {
// Bit for bit, so a change to -0 or to a NaN still counts as a change; branch-free, since a still collider is
// compared on every step and nearly always found unchanged.
bool AllZeroBits(const Vec3& v) {
    uint64_t xy;
    uint32_t z;
    std::memcpy(&xy, &v.x, sizeof xy);
    std::memcpy(&z, &v.z, sizeof z);
    return (xy | z) == 0;
}
uint64_t Diff(const Vec3& a, const Vec3& b) {
    uint64_t axy, bxy;
    uint32_t az, bz;
    std::memcpy(&axy, &a.x, sizeof axy);
    std::memcpy(&bxy, &b.x, sizeof bxy);
    std::memcpy(&az, &a.z, sizeof az);
    std::memcpy(&bz, &b.z, sizeof bz);
    return (axy ^ bxy) | (az ^ bz);
}
uint64_t Diff(const Quat& a, const Quat& b) {
    uint64_t a0, a1, b0, b1;
    std::memcpy(&a0, &a[0], sizeof a0);
    std::memcpy(&a1, &a[2], sizeof a1);
    std::memcpy(&b0, &b[0], sizeof b0);
    std::memcpy(&b1, &b[2], sizeof b1);
    return (a0 ^ b0) | (a1 ^ b1);
}
// A sphere's dimensions are (radius, 0, 0).
uint64_t DiffRadius(float radius, const Vec3& kept) {
    return (std::bit_cast<uint32_t>(radius) ^ std::bit_cast<uint32_t>(kept.x)) | std::bit_cast<uint32_t>(kept.y) |
           std::bit_cast<uint32_t>(kept.z);
}
const Quat kNoTurn(1.f, 0.f, 0.f, 0.f);
}  // namespace

bool Collider::Unchanged() const {
    const Transform& t = transform();
    if (!cached_ || t.parent()) return false;
    // Each part is read where it lies: a Vec3 made here and read back as words would wait for its stores.
    const bool box = kind_ == Kind::Box;
    const uint64_t dimensionsDiff =
        box ? Diff(static_cast<const BoxCollider*>(this)->size, inputs_.dimensions)
            : DiffRadius(static_cast<const SphereCollider*>(this)->radius, inputs_.dimensions);
    const uint64_t diff = Diff(t.localPosition, inputs_.position) | Diff(t.localScale, inputs_.scale) |
                          Diff(center, inputs_.center) | dimensionsDiff | Diff(TurningRotation(), inputs_.rotation) |
                          static_cast<uint64_t>(isTrigger != keptTrigger_);
    return diff == 0;
}

const Quat& Collider::TurningRotation() const {
    // A sphere at its object's origin turns in place: its object's rotation does not move it (a centre of -0
    // counts as off the origin, which costs only a needless new shape).
    return kind_ == Kind::Box || !AllZeroBits(center) ? transform().localRotation : kNoTurn;
}

void Collider::Reshape() {
    shape_ = Shape();
    const Transform& t = transform();
    if (t.parent()) {
        // A parent's transform would have to be compared too; children with colliders are rare.
        cached_ = false;
        return;
    }
    const Vec3 dimensions = kind_ == Kind::Box ? static_cast<const BoxCollider*>(this)->size
                                               : Vec3(static_cast<const SphereCollider*>(this)->radius, 0.f, 0.f);
    inputs_ = {t.localPosition, t.localScale, center, dimensions, TurningRotation()};
    keptTrigger_ = isTrigger;
    cached_ = true;
}

namespace {
// What Shape() needs of the transform, worked out in place for an object at the root (the usual case) and by the
// transform's own functions under a parent.
struct WorldPlace {
    Quat rotation;
    Vec3 scale;
    Vec3 center;
};
WorldPlace PlaceOf(const Transform& t, const Vec3& center) {
    if (t.parent()) return {t.rotation(), t.worldScale(), t.TransformPoint(center)};
    return {t.localRotation, t.localScale, t.localPosition + t.localRotation * (t.localScale * center)};
}
}  // namespace

Collider::WorldShape BoxCollider::Shape() const {
    const WorldPlace place = PlaceOf(transform(), center);
    const glm::mat3 r = glm::mat3_cast(place.rotation);
    const Vec3 scale = glm::abs(place.scale);
    WorldShape s;
    s.kind = WorldShape::Kind::Box;
    s.center = place.center;
    s.axes[0] = r[0];
    s.axes[1] = r[1];
    s.axes[2] = r[2];
    s.half = glm::abs(size) * scale * 0.5f;
    BoxAabb(s);
    return s;
}

Collider::WorldShape SphereCollider::Shape() const {
    const WorldPlace place = PlaceOf(transform(), center);
    const Vec3 scale = glm::abs(place.scale);
    WorldShape s;
    s.kind = WorldShape::Kind::Sphere;
    s.center = place.center;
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

void TriggerWorld::Clear() {
    previous_.clear();
    current_.clear();
    stillSpans_.clear();
    movers_.clear();
    step_ += 2;  // no collider counts as seen at the step before the next
}

void TriggerWorld::SortStills(const std::vector<Collider*>& colliders) {
    stillSpans_.clear();
    stillReach_ = 0.f;
    for (Collider* c : colliders) {
        if (!StillNow(c)) continue;
        stillSpans_.push_back({c->shape_.aabbMin.x, c->shape_.aabbMax.x, c});
        stillReach_ = std::max(stillReach_, c->shape_.aabbMax.x - c->shape_.aabbMin.x);
    }
    // A box at a position that is not a number goes last, where no search reaches it, and cannot upset the sort.
    const auto key = [](const Span& b) { return std::isnan(b.min) ? INFINITY : b.min; };
    std::sort(stillSpans_.begin(), stillSpans_.end(), [&](const Span& x, const Span& y) { return key(x) < key(y); });
}

void TriggerWorld::Meet(Collider* x, Collider* y, std::vector<Pair>& entered) {
    // A trigger reacts to solid bodies only: two triggers never meet (a coin left overlapping the finish line is
    // not a rider), and two solid bodies have no physics here to meet with.
    if (x->isTrigger == y->isTrigger) return;
    const Collider::WorldShape& a = x->shape_;
    const Collider::WorldShape& b = y->shape_;
    if (a.aabbMin.y > b.aabbMax.y || b.aabbMin.y > a.aabbMax.y || a.aabbMin.z > b.aabbMax.z || b.aabbMin.z > a.aabbMax.z)
        return;
    if (&x->object() == &y->object()) return;
    if (!Overlaps(a, b)) return;
    Collider* lo = x->id() < y->id() ? x : y;
    Collider* hi = lo == x ? y : x;
    const uint64_t key = (static_cast<uint64_t>(lo->id()) << 32) | hi->id();
    current_.push_back({key, lo, hi});
    const auto before = std::lower_bound(previous_.begin(), previous_.end(), key,
                                         [](const Touch& t, uint64_t k) { return t.key < k; });
    if (before == previous_.end() || before->key != key) entered.push_back({lo, hi});
}

void TriggerWorld::Step(const std::vector<Collider*>& colliders, std::vector<Pair>& entered) {
    entered.clear();
    ++step_;
    movers_.clear();
    // The still set is the same from step to step while nothing starts or stops moving, and is then sorted
    // once for all: it changed when a collider is still now but was not at the last step, or when one that was
    // is no longer (the counts then differ).
    bool stillsChanged = false;
    std::size_t stills = 0;
    for (Collider* c : colliders) {
        if (!c->enabledAndShown()) {
            c->wasStill_ = false;
            continue;
        }
        const bool seenLastStep = c->liveStep_ + 1 == step_;
        const bool changed = !c->Unchanged();
        if (changed) c->Reshape();
        c->moved_ = changed || !seenLastStep;
        c->liveStep_ = step_;
        if (c->moved_) {
            movers_.push_back(c);
        } else {
            ++stills;
            stillsChanged |= !c->wasStill_;
        }
        c->wasStill_ = !c->moved_;
    }
    if (stillsChanged || stills != stillSpans_.size()) SortStills(colliders);

    // Two colliders that both stayed as they were still touch exactly when they touched before.
    current_.clear();
    for (const Touch& t : previous_)
        if (StillNow(t.a) && StillNow(t.b)) current_.push_back(t);

    // Each moving collider against the still ones whose x-extents may meet its own.
    for (Collider* m : movers_) {
        const float low = m->shape_.aabbMin.x, high = m->shape_.aabbMax.x;
        auto it = std::lower_bound(stillSpans_.begin(), stillSpans_.end(), low - stillReach_,
                                   [](const Span& b, float x) { return b.min < x; });
        for (; it != stillSpans_.end() && it->min <= high; ++it)
            if (it->max >= low) Meet(m, it->c, entered);
    }
    // And the moving ones against each other, swept along x.
    const auto lowX = [](const Collider* c) { return c->shape_.aabbMin.x; };
    for (std::size_t i = 1; i < movers_.size(); ++i) {
        Collider* const held = movers_[i];
        const float key = lowX(held);
        std::size_t j = i;
        for (; j > 0 && lowX(movers_[j - 1]) > key; --j) movers_[j] = movers_[j - 1];
        movers_[j] = held;
    }
    for (std::size_t i = 0; i < movers_.size(); ++i)
        for (std::size_t j = i + 1; j < movers_.size() && lowX(movers_[j]) <= movers_[i]->shape_.aabbMax.x; ++j)
            Meet(movers_[i], movers_[j], entered);

    std::sort(current_.begin(), current_.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    previous_.swap(current_);
    // Order of calls by pair, not by sweep position, so the same scene gives the same order everywhere.
    std::sort(entered.begin(), entered.end(), [](const Pair& x, const Pair& y) {
        return x.a->id() != y.a->id() ? x.a->id() < y.a->id() : x.b->id() < y.b->id();
    });
}

}  // namespace eng
