#pragma once
// Box and sphere colliders. Only triggers matter to this game: after each fixed step the overlapping pairs of
// one trigger and one solid collider are found, and a pair that overlaps now but not at the previous step calls
// TriggerEntered on the enabled components of both objects.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

namespace eng {

class TriggerWorld;

class Collider : public Component {
public:
    Collider(const Collider& o);
    ~Collider() override;
    uint32_t id() const { return id_; }

    // The settings are written only through these, so the trigger step hears of every change and leaves a
    // collider alone while neither it nor its object changed.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& center);

    // Switched on or off, shown or hidden, destroyed: it joins or leaves the step's colliders.
    void Enabled() override { Changed(); }
    void Disabled() override { Changed(); }

    struct WorldShape {
        enum class Kind { Box, Sphere } kind;
        Vec3 center;
        Vec3 axes[3];  // box: unit axes
        Vec3 half;     // box: half extents; sphere: radius in x
        Vec3 aabbMin, aabbMax;
    };
    // The shape in the world now. A trigger step keeps each collider's and works it out again only when what
    // it is made of changed.
    WorldShape Shape() const;

protected:
    using Kind = WorldShape::Kind;
    explicit Collider(Kind kind);
    // Something that may move, reshape, turn on or off the collider changed: the next trigger step looks at it.
    void Changed();
    // One of its own settings was written: the next step compares them too.
    void SettingChanged() {
        settingWritten_ = true;
        Changed();
    }

private:
    friend class TriggerWorld;
    friend class Transform;
    // What the shape is made of, compared bit for bit. On a root object these are its own transform's values;
    // under a parent, the world's, composed along the chain (a parent's move or a new parent changes them).
    struct Inputs {
        Vec3 position;  // root: the object's position; under a parent: the world point of the centre
        Quat rotation;  // the rotation that turns the shape (none for a sphere at its object's origin)
        Vec3 scale;
        Vec3 center;  // root only
        Vec3 dimensions;  // box: size; sphere: (radius, 0, 0)
    };
    enum class Kept : uint8_t { Nothing, Root, Child };
    // How what the shape is made of differs from what was kept, by the cheap comparison that fits a collider on
    // a root object (any other answers Form and is left to Remake).
    enum class Change : uint8_t { None, Place, Form };
    // Where the last trigger step left it: taking no part (off, hidden, destroyed or never seen), still, or
    // moving (new to the step or changed since the one before).
    enum class Part : uint8_t { Out, Still, Moving };
    Change Compare() const;
    uint64_t OwnDiff() const;
    // Keeps the new place of a collider whose form (scale, centre, dimensions, kind) did not change.
    void Move();
    // Keeps what the shape is made of now, unless (under a parent) that is what it was made of; true when it
    // changed. The shape itself waits until something comes near (MadeShape): a rider far from every trigger
    // needs only a box around it, which is far cheaper.
    bool Remake();
    const WorldShape& MadeShape() {
        if (!shapeMade_) {
            MakeShape(shape_, inputs_, kept_ == Kept::Child);
            shapeMade_ = true;
        }
        return shape_;
    }
    Inputs RootInputs(const Transform& t) const;
    Inputs ChildInputs(const Transform& t) const;
    Vec3 Dimensions() const;
    bool Turns() const;  // whether the object's rotation turns the shape
    void MakeShape(WorldShape& s, const Inputs& in, bool child) const;
    // Which writes of its transform the object's colliders must hear of: a sphere kept at a root object's
    // origin does not care how the object turns (a spinning coin).
    void Watch();

    Kind kind_;
    Kept kept_ = Kept::Nothing;
    Part part_ = Part::Out;
    bool queued_ = false;       // in the world's list for the next step
    bool keptTurns_ = false;    // Turns() when the inputs were kept
    bool keptTrigger_ = false;  // isTrigger when the inputs were kept: it decides what the collider may meet
    bool shapeMade_ = false;    // shape_ is made of inputs_
    bool isTrigger_ = false;
    bool settingWritten_ = false;  // since the step last kept what it is made of
    uint32_t id_;
    uint32_t stillAt_ = 0;       // its place in the world's still ones, while still
    // Where its last search of a still row ended: where the next one starts walking (checked, so only a guess).
    uint32_t rowStart_ = 0;
    TriggerWorld* world_ = nullptr;
    Collider* nextOnObject_ = nullptr;  // the object's colliders, which its transform tells of its writes
    uint64_t keptChanges_ = 0;  // its transform's count of changes when the inputs were last checked
    Vec3 center_{0.f};
    Inputs inputs_{};
    float reach_ = 0.f;  // of the ball around the shape, from the object's position
    Vec3 boundsMin_{0.f}, boundsMax_{0.f};  // that ball, as a box
    WorldShape shape_{};
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& size);

private:
    friend class Collider;
    Vec3 size_{1.f};
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(Kind::Sphere) {}
    float radius() const { return radius_; }
    void setRadius(float radius);

private:
    friend class Collider;
    float radius_ = 0.5f;
};

bool Overlaps(const Collider::WorldShape& a, const Collider::WorldShape& b);

// The first of `spans` (sorted by min.x, any not-a-number last) whose min.x is not below x.
template <class Span>
std::size_t RowStart(const std::vector<Span>& spans, float x) {
    return static_cast<std::size_t>(
        std::lower_bound(spans.begin(), spans.end(), x, [](const Span& b, float v) { return b.min.x < v; }) -
        spans.begin());
}
// RowStart's answer, found by walking a few places from `from` when that is near it, as a mover passes few
// boxes a step.
template <class Span>
std::size_t RowStartFrom(const std::vector<Span>& spans, float x, std::size_t from) {
    const std::size_t n = spans.size();
    const auto below = [&](std::size_t i) { return spans[i].min.x < x; };
    std::size_t i = std::min(from, n);
    if (i < n && below(i)) {
        for (int k = 0; k < 4; ++k)
            if (++i == n || !below(i)) return i;
    } else {
        for (int k = 0; k < 4; ++k, --i)
            if (i == 0 || below(i - 1)) return i;
    }
    return RowStart(spans, x);
}

// Finds new overlaps among the colliders added to it. Colliders that did not change since the last step keep
// their overlaps with each other and are not even looked at: a collider asks for a look when it or its object
// changes (Collider::Changed, the transform's writes), and only those, the ones that moved at the last step
// and those under a parent (whose ancestors may move unheard) are. Those that moved are tested against the
// still ones of the other kind sorted along x once and against the moving ones of the other kind. Buffers are
// kept between steps: no allocation once warm.
class TriggerWorld {
public:
    struct Pair {
        Collider* a;
        Collider* b;
    };
    // A collider of the scene; it takes part in the steps while enabled on a shown object.
    void Add(Collider& c);
    // Fills `entered` with the pairs new since last step, ordered by the ids of their colliders (lower first
    // within each pair).
    void Step(std::vector<Pair>& entered);
    // Forgets every collider and overlap: the scene's colliders are about to go.
    void Clear();
    // The next step looks at `c`. Room for every collider is made as it is added, so this never allocates (and
    // a transform telling its colliders of a write pays a few instructions).
    void Visit(Collider& c) {
        if (c.queued_) return;
        c.queued_ = true;
        visits_[visitCount_++] = &c;
    }
    // Before `c` is gone.
    void Forget(Collider& c);

private:
    struct Span {  // a collider's box, kept beside it so the search reads one array
        Vec3 min, max;
        Collider* c;
    };
    // A box as the rows keep it: the world axis they are sorted along (rowAxis_) in its x, so the search reads
    // the same fields whichever it is. Swapping two axes of every box and query alike leaves which boxes meet.
    Span Oriented(const Vec3& min, const Vec3& max, Collider* c) const {
        if (rowAxis_ == 0) return {min, max, c};
        return {{min.z, min.y, min.x}, {max.z, max.y, max.x}, c};
    }
    // The moving one's box around it, or the still one's shape's own box.
    Span BoundsOf(Collider* c) const { return Oriented(c->boundsMin_, c->boundsMax_, c); }
    Span ShapeBoxOf(Collider* c) {
        const Collider::WorldShape& s = c->MadeShape();
        return Oriented(s.aabbMin, s.aabbMax, c);
    }
    // Colliders of one kind (triggers or solid bodies) by the low x of their boxes, searched for those whose
    // boxes meet a given one.
    struct Row {
        std::vector<Span> spans;
        float reach = 0.f;  // the widest of them along x
        void Clear() {
            spans.clear();
            reach = 0.f;
        }
        void Add(const Span& s) {
            spans.push_back(s);
            reach = std::max(reach, s.max.x - s.min.x);
        }
        void Sort();
        // Calls fn with each whose box meets q's, looking from `first`, the first that may.
        template <class Fn>
        void Near(const Span& q, std::size_t first, Fn&& fn) const;
        float Low(const Span& q) const { return q.min.x - reach; }
        template <class Fn>
        void Near(const Span& q, Fn&& fn) const {
            Near(q, RowStart(spans, Low(q)), fn);
        }
        // The same for a moving collider, from where its last search of this row ended.
        template <class Fn>
        void NearFor(Collider* mover, const Span& q, Fn&& fn) const {
            const std::size_t first = RowStartFrom(spans, Low(q), mover->rowStart_);
            mover->rowStart_ = static_cast<uint32_t>(first);
            Near(q, first, fn);
        }
    };
    struct Touch {
        uint64_t key;  // the two ids, lower in the high half
        Collider* a;   // the lower id
        Collider* b;
    };
    static bool StillNow(const Collider* c) { return c->part_ == Collider::Part::Still; }
    // Out of the list for the next step: its transform's writes must tell it again.
    static void Unqueue(Collider& c) {
        c.queued_ = false;
        Transform& t = c.transform();
        t.listening_ = t.watched_;
    }
    // The boxes of `trigger` and `body` meet; records their overlap if the shapes touch. `still`: the one of
    // them that did not move, if either.
    void Meet(Collider* trigger, Collider* body, std::vector<Pair>& entered, Collider* still);
    void AddStill(Collider* c);
    void RemoveStill(Collider* c);
    void SortStills();
    // The world axis, x (0) or z (2), along which a search of the still boxes walks past the fewest: a track
    // laid out along z, with its zones side by side along x, is searched along z.
    int RowAxisOfStills();

    // For the next step (the first visitCount_); being looked at by this one. Each as long as there are colliders.
    std::vector<Collider*> visits_, visiting_;
    std::size_t visitCount_ = 0;
    std::size_t added_ = 0;  // colliders added since the last Clear
    std::vector<Collider*> stills_;  // still at the last step, in no order
    bool stillsChanged_ = false;     // since the rows were sorted
    // Only a trigger and a solid body can meet, so each kind is searched among the other only.
    Row stillTriggers_, stillBodies_;
    Row movingBodies_;
    int rowAxis_ = 0;
    std::vector<std::pair<float, float>> extents_;  // RowAxisOfStills' own, kept to spare allocations
    std::vector<Collider*> movingTriggers_;
    std::vector<Touch> previous_, current_;
};

inline void Collider::Changed() {
    if (world_) world_->Visit(*this);
}

}  // namespace eng
