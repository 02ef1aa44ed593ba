#include "platform/engine/Collider.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace eng {

namespace {
uint32_t g_nextColliderId = 1;

// The separating axis test, worked in `a`'s axes: b's axes there are the rows of r, and every one of the fifteen
// axes (three faces of each, nine pairs of edges) is a few products of them. A small margin on |r| keeps edges
// that are nearly parallel, whose cross product is no axis, from parting boxes that touch.
bool BoxBox(const Collider::WorldShape& a, const Collider::WorldShape& b) {
    constexpr float kMargin = 1e-6f;
    const Vec3 d = b.center - a.center;
    const float ha[3] = {a.half.x, a.half.y, a.half.z};
    const float hb[3] = {b.half.x, b.half.y, b.half.z};
    const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
    // A rider inside a zone stays there for many steps: b's centre in a is a point of both.
    if (std::fabs(t[0]) <= ha[0] && std::fabs(t[1]) <= ha[1] && std::fabs(t[2]) <= ha[2]) return true;
    float r[3][3], ar[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            ar[i][j] = std::fabs(r[i][j]) + kMargin;
        }
        if (std::fabs(t[i]) > ha[i] + hb[0] * ar[i][0] + hb[1] * ar[i][1] + hb[2] * ar[i][2]) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float tb = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tb) > ha[0] * ar[0][j] + ha[1] * ar[1][j] + ha[2] * ar[2][j] + hb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ha[i1] * ar[i2][j] + ha[i2] * ar[i1][j];
            const float rb = hb[j1] * ar[i][j2] + hb[j2] * ar[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
        }
    }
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
    : Component(o), kind_(o.kind_), isTrigger_(o.isTrigger_), id_(g_nextColliderId++), center_(o.center_) {}

Collider::~Collider() {
    if (!world_) return;
    Transform& t = transform();
    for (Collider** at = &t.colliders_; *at; at = &(*at)->nextOnObject_)
        if (*at == this) {
            *at = nextOnObject_;
            break;
        }
    world_->Forget(*this);
}

void Collider::setTrigger(bool trigger) {
    isTrigger_ = trigger;
    SettingChanged();
}

void Collider::setCenter(const Vec3& center) {
    center_ = center;
    SettingChanged();
}

void BoxCollider::setSize(const Vec3& size) {
    size_ = size;
    SettingChanged();
}

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    SettingChanged();
}

void Transform::TellColliders() {
    for (Collider* c = colliders_; c; c = c->nextOnObject_) c->Changed();
    listening_ = 0;
}

void Collider::Watch() {
    Transform& t = transform();
    uint8_t watched = Transform::kPlaceWrite;
    for (const Collider* c = t.colliders_; c; c = c->nextOnObject_)
        if (c->kept_ != Kept::Root || c->keptTurns_) watched |= Transform::kTurnWrite;
    t.watched_ = watched;
    t.listening_ = watched;
}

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

Vec3 Collider::Dimensions() const {
    return kind_ == Kind::Box ? static_cast<const BoxCollider*>(this)->size_
                              : Vec3(static_cast<const SphereCollider*>(this)->radius_, 0.f, 0.f);
}

bool Collider::Turns() const {
    // A sphere at its object's origin turns in place: its object's rotation does not move it (a centre of -0
    // counts as off the origin, which costs only a needless new shape).
    return kind_ == Kind::Box || !AllZeroBits(center_);
}

// The collider's own settings against those kept: a setter tells only that something may have changed.
[[gnu::always_inline]] inline uint64_t Collider::OwnDiff() const {
    const uint64_t dimensionsDiff =
        kind_ == Kind::Box ? Diff(static_cast<const BoxCollider*>(this)->size_, inputs_.dimensions)
                           : DiffRadius(static_cast<const SphereCollider*>(this)->radius_, inputs_.dimensions);
    return Diff(center_, inputs_.center) | dimensionsDiff | static_cast<uint64_t>(isTrigger_ != keptTrigger_);
}

[[gnu::always_inline]] inline Collider::Change Collider::Compare() const {
    const Transform& t = transform();
    if (kept_ != Kept::Root || t.parent()) return Change::Form;
    const uint64_t ownDiff = settingWritten_ ? OwnDiff() : 0;
    if (t.changes() == keptChanges_) return ownDiff ? Change::Form : Change::None;
    // Written since: each part is read where it lies (a Vec3 made here and read back as words would wait for its
    // stores). The rotation is left out only while the centre (compared too) keeps the shape from turning.
    const uint64_t turnDiff = keptTurns_ ? Diff(t.localRotation(), inputs_.rotation) : 0;
    const uint64_t formDiff = Diff(t.localScale(), inputs_.scale) | ownDiff;
    const uint64_t placeDiff = Diff(t.localPosition(), inputs_.position) | turnDiff;
    return formDiff ? Change::Form : placeDiff ? Change::Place : Change::None;
}

// A rider on its path changes place every step and form never: the ball around it keeps its size.
[[gnu::always_inline]] inline void Collider::Move() {
    const Transform& t = transform();
    inputs_.position = t.localPosition();
    if (keptTurns_) inputs_.rotation = t.localRotation();
    shapeMade_ = false;
    boundsMin_ = inputs_.position - Vec3(reach_);
    boundsMax_ = inputs_.position + Vec3(reach_);
}

Collider::Inputs Collider::ChildInputs(const Transform& t) const {
    // One walk up the chain for the world point of the centre, the rotation and the scale.
    Vec3 point = t.localPosition() + t.localRotation() * (t.localScale() * center_);
    Quat rotation = t.localRotation();
    Vec3 scale = t.localScale();
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        point = p->localPosition() + p->localRotation() * (p->localScale() * point);
        rotation = p->localRotation() * rotation;
        scale = p->localScale() * scale;
    }
    return {point, kind_ == Kind::Box ? rotation : kNoTurn, scale, center_, Dimensions()};
}

Collider::Inputs Collider::RootInputs(const Transform& t) const {
    return {t.localPosition(), Turns() ? t.localRotation() : kNoTurn, t.localScale(), center_, Dimensions()};
}

[[gnu::noinline]] bool Collider::Remake() {
    const Transform& t = transform();
    const Kept keptBefore = kept_;
    const bool turnsBefore = keptTurns_;
    if (!t.parent()) {
        keptTurns_ = Turns();
        inputs_ = RootInputs(t);
        kept_ = Kept::Root;
    } else {
        // Children with colliders are rare: composing the chain each step is cheaper than keeping every
        // parent's values.
        const Inputs now = ChildInputs(t);
        const uint64_t formDiff = Diff(now.scale, inputs_.scale) | Diff(now.center, inputs_.center) |
                                  Diff(now.dimensions, inputs_.dimensions) |
                                  static_cast<uint64_t>(isTrigger_ != keptTrigger_);
        const uint64_t placeDiff = Diff(now.position, inputs_.position) | Diff(now.rotation, inputs_.rotation);
        if (kept_ == Kept::Child && formDiff == 0) {
            if (placeDiff == 0) return false;
            // A child carried along keeps its form, and so the size of the ball around it.
            inputs_.position = now.position;
            inputs_.rotation = now.rotation;
            shapeMade_ = false;
            boundsMin_ = inputs_.position - Vec3(reach_);
            boundsMax_ = inputs_.position + Vec3(reach_);
            return true;
        }
        inputs_ = now;
        kept_ = Kept::Child;
    }
    if (kept_ != keptBefore || keptTurns_ != turnsBefore) Watch();
    keptTrigger_ = isTrigger_;
    shapeMade_ = false;
    // The ball about the shape, whose centre lies |scale * centre| from a root object's position in any
    // rotation: that needs no rotation worked out. A millimetre more covers the rounding of the shape's own box.
    const Vec3 s = glm::abs(inputs_.scale);
    float reach = kind_ == Kind::Box ? glm::length(glm::abs(inputs_.dimensions) * s * 0.5f)
                                     : std::fabs(inputs_.dimensions.x) * std::max({s.x, s.y, s.z});
    if (kept_ == Kept::Root) reach += glm::length(inputs_.scale * center_);
    reach_ = reach * 1.0001f + 1e-3f;
    boundsMin_ = inputs_.position - Vec3(reach_);
    boundsMax_ = inputs_.position + Vec3(reach_);
    return true;
}

void Collider::MakeShape(WorldShape& s, const Inputs& in, bool child) const {
    // Written out in scalars: the vector library's abs branches on each part, and its products shuffle.
    const float sx = std::fabs(in.scale.x), sy = std::fabs(in.scale.y), sz = std::fabs(in.scale.z);
    if (kind_ == Kind::Box) {
        const Quat& q = in.rotation;
        const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z, xz = q.x * q.z, xy = q.x * q.y, yz = q.y * q.z,
                    wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        const Vec3 a0(1.f - 2.f * (yy + zz), 2.f * (xy + wz), 2.f * (xz - wy));
        const Vec3 a1(2.f * (xy - wz), 1.f - 2.f * (xx + zz), 2.f * (yz + wx));
        const Vec3 a2(2.f * (xz + wy), 2.f * (yz - wx), 1.f - 2.f * (xx + yy));
        s.kind = Kind::Box;
        if (child) {
            s.center = in.position;
        } else {
            const float cx = in.scale.x * center_.x, cy = in.scale.y * center_.y, cz = in.scale.z * center_.z;
            s.center = Vec3(in.position.x + (a0.x * cx + a1.x * cy + a2.x * cz),
                            in.position.y + (a0.y * cx + a1.y * cy + a2.y * cz),
                            in.position.z + (a0.z * cx + a1.z * cy + a2.z * cz));
        }
        s.axes[0] = a0;
        s.axes[1] = a1;
        s.axes[2] = a2;
        const float hx = std::fabs(in.dimensions.x) * sx * 0.5f, hy = std::fabs(in.dimensions.y) * sy * 0.5f,
                    hz = std::fabs(in.dimensions.z) * sz * 0.5f;
        s.half = Vec3(hx, hy, hz);
        const Vec3 ext(std::fabs(a0.x) * hx + std::fabs(a1.x) * hy + std::fabs(a2.x) * hz,
                       std::fabs(a0.y) * hx + std::fabs(a1.y) * hy + std::fabs(a2.y) * hz,
                       std::fabs(a0.z) * hx + std::fabs(a1.z) * hy + std::fabs(a2.z) * hz);
        s.aabbMin = s.center - ext;
        s.aabbMax = s.center + ext;
        return;
    }
    s.kind = Kind::Sphere;
    if (child || AllZeroBits(center_)) s.center = in.position;
    else s.center = in.position + in.rotation * (in.scale * center_);
    const float radius = std::fabs(in.dimensions.x) * std::max({sx, sy, sz});
    s.half = Vec3(radius);
    s.axes[0] = {1, 0, 0};
    s.axes[1] = {0, 1, 0};
    s.axes[2] = {0, 0, 1};
    s.aabbMin = s.center - Vec3(radius);
    s.aabbMax = s.center + Vec3(radius);
}

Collider::WorldShape Collider::Shape() const {
    const Transform& t = transform();
    WorldShape s;
    const bool child = t.parent() != nullptr;
    MakeShape(s, child ? ChildInputs(t) : RootInputs(t), child);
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

void TriggerWorld::Add(Collider& c) {
    if (++added_ > visits_.size()) {
        visits_.resize(std::max<std::size_t>(64, 2 * added_));
        visiting_.resize(visits_.size());
    }
    c.world_ = this;
    Transform& t = c.transform();
    c.nextOnObject_ = t.colliders_;
    t.colliders_ = &c;
    c.Watch();
    Visit(c);
}

void TriggerWorld::Forget(Collider& c) {
    // Only ever of a collider going with its scene, mostly after Clear: nothing to find then.
    if (c.queued_) {
        auto at = std::find(visits_.begin(), visits_.begin() + static_cast<std::ptrdiff_t>(visitCount_), &c);
        *at = visits_[--visitCount_];
        Unqueue(c);
    }
    if (c.part_ == Collider::Part::Still) RemoveStill(&c);
    if (c.part_ == Collider::Part::Moving) {
        std::erase(movingTriggers_, &c);
        std::erase_if(movingBodies_.spans, [&](const Span& m) { return m.c == &c; });
        std::erase_if(previous_, [&](const Touch& t) { return t.a == &c || t.b == &c; });
    }
    c.queued_ = false;
    c.part_ = Collider::Part::Out;
}

void TriggerWorld::Clear() {
    for (std::size_t i = 0; i < visitCount_; ++i) Unqueue(*visits_[i]);
    for (Collider* c : stills_) c->part_ = Collider::Part::Out;
    for (Collider* c : movingTriggers_) c->part_ = Collider::Part::Out;
    for (const Span& m : movingBodies_.spans) m.c->part_ = Collider::Part::Out;
    visitCount_ = 0;
    added_ = 0;
    stills_.clear();
    stillsChanged_ = false;
    previous_.clear();
    current_.clear();
    stillTriggers_.Clear();
    stillBodies_.Clear();
    movingBodies_.Clear();
    movingTriggers_.clear();
    rowAxis_ = 0;
}

void TriggerWorld::Row::Sort() {
    // A box at a position that is not a number goes last, where no search reaches it, and cannot upset the sort.
    const auto key = [](const Span& b) { return std::isnan(b.min.x) ? INFINITY : b.min.x; };
    std::sort(spans.begin(), spans.end(), [&](const Span& x, const Span& y) { return key(x) < key(y); });
}

template <class Fn>
void TriggerWorld::Row::Near(const Span& q, std::size_t first, Fn&& fn) const {
    for (auto it = spans.begin() + static_cast<std::ptrdiff_t>(first);
         it != spans.end() && it->min.x <= q.max.x; ++it)
        if (it->max.x >= q.min.x && it->min.z <= q.max.z && it->max.z >= q.min.z && it->min.y <= q.max.y &&
            it->max.y >= q.min.y)
            fn(it->c);
}

void TriggerWorld::AddStill(Collider* c) {
    c->stillAt_ = static_cast<uint32_t>(stills_.size());
    stills_.push_back(c);
    stillsChanged_ = true;
}

void TriggerWorld::RemoveStill(Collider* c) {
    Collider* last = stills_.back();
    stills_[c->stillAt_] = last;
    last->stillAt_ = c->stillAt_;
    stills_.pop_back();
    stillsChanged_ = true;
}

int TriggerWorld::RowAxisOfStills() {
    // Each still box as a query of the others: how many a search from it would walk past along the axis. A box
    // at a place that is not a number sorts last and counts for little; any answer is only a matter of speed.
    const auto walks = [&](int axis) {
        extents_.clear();
        float reach = 0.f;
        for (Collider* c : stills_) {
            const Collider::WorldShape& s = c->MadeShape();
            const float lo = s.aabbMin[axis], hi = s.aabbMax[axis];
            extents_.emplace_back(std::isnan(lo) ? INFINITY : lo, hi);
            reach = std::max(reach, hi - lo);
        }
        std::sort(extents_.begin(), extents_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::size_t walked = 0;
        for (const auto& [lo, hi] : extents_) {
            const auto byLow = [](const std::pair<float, float>& e, float v) { return e.first < v; };
            const auto from = std::lower_bound(extents_.begin(), extents_.end(), lo - reach, byLow);
            const auto to = std::lower_bound(from, extents_.end(), std::nextafter(hi, INFINITY), byLow);
            walked += static_cast<std::size_t>(to - from);
        }
        return walked;
    };
    return walks(2) < walks(0) ? 2 : 0;
}

void TriggerWorld::SortStills() {
    if (const int axis = RowAxisOfStills(); axis != rowAxis_) {
        rowAxis_ = axis;
        // This step's moving bodies were kept before the stills were sorted: turned to the new axis too (the
        // one swap of x and z goes either way).
        movingBodies_.reach = 0.f;
        for (Span& m : movingBodies_.spans) {
            std::swap(m.min.x, m.min.z);
            std::swap(m.max.x, m.max.z);
            movingBodies_.reach = std::max(movingBodies_.reach, m.max.x - m.min.x);
        }
    }
    stillTriggers_.Clear();
    stillBodies_.Clear();
    for (Collider* c : stills_) (c->keptTrigger_ ? stillTriggers_ : stillBodies_).Add(ShapeBoxOf(c));
    stillTriggers_.Sort();
    stillBodies_.Sort();
    stillsChanged_ = false;
}

namespace {
enum class BallSays { Apart, Inside, Unsure };
// How a moving collider's ball lies against a still box, in the box's axes: beyond one of its faces, or wholly
// within all of them. The ball's millimetre beyond the shape is far more than the rounding of either test, so
// both answers are the exact test's.
BallSays BallAgainstBox(const Collider::WorldShape& box, const Vec3& centre, float reach) {
    const Vec3 d = centre - box.center;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        const float t = std::fabs(glm::dot(d, box.axes[i]));
        if (t > box.half[i] + reach) return BallSays::Apart;
        inside = inside && t + reach <= box.half[i];
    }
    return inside ? BallSays::Inside : BallSays::Unsure;
}
// The same against a still sphere (a coin a rider rides past): their centres too far apart for the two balls to
// meet, or the ball wholly within the sphere.
BallSays BallAgainstSphere(const Collider::WorldShape& sphere, const Vec3& centre, float reach) {
    const Vec3 d = centre - sphere.center;
    const float d2 = glm::dot(d, d), r = sphere.half.x;
    if (d2 > (r + reach) * (r + reach)) return BallSays::Apart;
    return reach <= r && d2 <= (r - reach) * (r - reach) ? BallSays::Inside : BallSays::Unsure;
}
}  // namespace

void TriggerWorld::Meet(Collider* trigger, Collider* body, std::vector<Pair>& entered, Collider* still) {
    if (&trigger->object() == &body->object()) return;
    // A rider passing a still zone is near it for many steps and inside it for many more, and passes a coin
    // near enough for their boxes to meet more often than they touch: its ball settles most of them without
    // its exact shape.
    BallSays ball = BallSays::Unsure;
    if (still) {
        const Collider::WorldShape& s = still->MadeShape();
        const Collider* mover = still == trigger ? body : trigger;
        ball = s.kind == Collider::WorldShape::Kind::Box ? BallAgainstBox(s, mover->inputs_.position, mover->reach_)
                                                         : BallAgainstSphere(s, mover->inputs_.position, mover->reach_);
    }
    if (ball == BallSays::Apart) return;
    if (ball == BallSays::Unsure && !Overlaps(trigger->MadeShape(), body->MadeShape())) return;
    Collider* lo = trigger->id() < body->id() ? trigger : body;
    Collider* hi = lo == trigger ? body : trigger;
    const uint64_t key = (static_cast<uint64_t>(lo->id()) << 32) | hi->id();
    current_.push_back({key, lo, hi});
    const auto before = std::lower_bound(previous_.begin(), previous_.end(), key,
                                         [](const Touch& t, uint64_t k) { return t.key < k; });
    if (before == previous_.end() || before->key != key) entered.push_back({lo, hi});
}

void TriggerWorld::Step(std::vector<Pair>& entered) {
    using Part = Collider::Part;
    entered.clear();
    // Those that moved at the last step are looked at again, to learn whether they stopped.
    for (Collider* c : movingTriggers_) Visit(*c);
    for (const Span& m : movingBodies_.spans) Visit(*m.c);
    movingTriggers_.clear();
    movingBodies_.Clear();
    visiting_.swap(visits_);
    const std::size_t visiting = visitCount_;
    visitCount_ = 0;
    for (std::size_t i = 0; i < visiting; ++i) {
        Collider* c = visiting_[i];
        Unqueue(*c);
        const Part was = c->part_;
        if (!c->enabledAndShown()) {
            if (was == Part::Still) RemoveStill(c);
            c->part_ = Part::Out;
            continue;
        }
        const Collider::Change change = c->Compare();
        bool moved = was == Part::Out;
        if (change == Collider::Change::Place) {
            c->Move();
            moved = true;
        } else if (change == Collider::Change::Form) {
            moved = c->Remake() || moved;
        }
        c->keptChanges_ = c->transform().changes();
        c->settingWritten_ = false;  // what it is made of now is kept
        // Under a parent, any ancestor may move it without telling it.
        if (c->kept_ == Collider::Kept::Child) Visit(*c);
        if (moved) {
            if (was == Part::Still) RemoveStill(c);
            c->part_ = Part::Moving;
            if (c->keptTrigger_) movingTriggers_.push_back(c);
            else movingBodies_.Add(BoundsOf(c));
        } else {
            if (was != Part::Still) AddStill(c);
            c->part_ = Part::Still;
        }
    }
    if (stillsChanged_) SortStills();

    // Two colliders that both stayed as they were still touch exactly when they touched before.
    current_.clear();
    for (const Touch& t : previous_)
        if (StillNow(t.a) && StillNow(t.b)) current_.push_back(t);

    // Each moving collider against the still ones of the other kind whose x-extents may meet its own, and the
    // moving triggers against the moving bodies.
    for (const Span& m : movingBodies_.spans)
        stillTriggers_.NearFor(m.c, m, [&](Collider* s) { Meet(s, m.c, entered, s); });
    if (!movingTriggers_.empty()) {
        movingBodies_.Sort();
        for (Collider* t : movingTriggers_) {
            const Span q = BoundsOf(t);
            stillBodies_.NearFor(t, q, [&](Collider* s) { Meet(t, s, entered, s); });
            movingBodies_.Near(q, [&](Collider* b) { Meet(t, b, entered, nullptr); });
        }
    }

    std::sort(current_.begin(), current_.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    previous_.swap(current_);
    // Order of calls by pair, not by sweep position, so the same scene gives the same order everywhere.
    std::sort(entered.begin(), entered.end(), [](const Pair& x, const Pair& y) {
        return x.a->id() != y.a->id() ? x.a->id() < y.a->id() : x.b->id() < y.b->id();
    });
}

}  // namespace eng
