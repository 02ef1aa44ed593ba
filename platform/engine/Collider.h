#pragma once
// Box and sphere colliders. Only triggers matter to this game: after each fixed step the overlapping pairs of
// one trigger and one solid collider are found, and a pair that overlaps now but not at the previous step calls
// TriggerEntered on the enabled components of both objects.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/engine/Object.h"

namespace eng {

class Collider : public Component {
public:
    Collider(const Collider& o);
    ~Collider() override;
    bool isTrigger = false;
    Vec3 center{0.f};
    uint32_t id() const { return id_; }

    struct WorldShape {
        enum class Kind { Box, Sphere } kind;
        Vec3 center;
        Vec3 axes[3];  // box: unit axes
        Vec3 half;     // box: half extents; sphere: radius in x
        Vec3 aabbMin, aabbMax;
    };
    // The shape in the world now. A trigger step keeps each collider's and works it out again only when what
    // it is made of changed: most colliders (finish lines, markers, pads, coins) never move, and a step then
    // pays a comparison for each.
    WorldShape Shape() const;

protected:
    using Kind = WorldShape::Kind;
    explicit Collider(Kind kind);

private:
    friend class TriggerWorld;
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

    // What a step reads of a still collider lies in as few cache lines as can be: the flags beside the
    // component's own, then the inputs, and the shape (read only when it changed or something came near) last.
    Kind kind_;
    Kept kept_ = Kept::Nothing;
    bool keptTurns_ = false;    // Turns() when the inputs were kept
    bool keptTrigger_ = false;  // isTrigger when the inputs were kept: it decides what the collider may meet
    bool moved_ = false;        // in the last trigger step: new to it or changed since the one before
    bool shapeMade_ = false;    // shape_ is made of inputs_
    uint32_t id_;
    uint64_t liveStep_ = 0;  // the last trigger step that saw it
    uint64_t keptChanges_ = 0;  // its transform's count of changes when that step checked the inputs
    Inputs inputs_{};
    float reach_ = 0.f;  // of the ball around the shape, from the object's position
    Vec3 boundsMin_{0.f}, boundsMax_{0.f};  // that ball, as a box
    WorldShape shape_{};
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}
    Vec3 size{1.f};
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(Kind::Sphere) {}
    float radius = 0.5f;
};

bool Overlaps(const Collider::WorldShape& a, const Collider::WorldShape& b);

// Finds new overlaps among the colliders it is given. Colliders that did not change since the last step keep
// their overlaps with each other; only those that moved (or are new to the step) are tested, against the still
// ones of the other kind sorted along x once and against the moving ones of the other kind. Buffers are kept
// between steps: no allocation once warm.
class TriggerWorld {
public:
    struct Pair {
        Collider* a;
        Collider* b;
    };
    // `colliders`: every collider of the scene, in a lasting order; those not enabled on a shown object take
    // no part. Fills `entered` with the pairs new since last step, ordered by the ids of their colliders (lower
    // first within each pair).
    void Step(const std::vector<Collider*>& colliders, std::vector<Pair>& entered);
    // Forgets every overlap; the colliders of the last steps may be gone.
    void Clear();

private:
    struct Span {  // a collider's box, kept beside it so the search reads one array
        Vec3 min, max;
        Collider* c;
    };
    // The moving one's box around it, or the still one's shape's own box.
    static Span BoundsOf(Collider* c) { return {c->boundsMin_, c->boundsMax_, c}; }
    static Span ShapeBoxOf(Collider* c) {
        const Collider::WorldShape& s = c->MadeShape();
        return {s.aabbMin, s.aabbMax, c};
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
        template <class Fn>
        void Near(const Span& q, Fn&& fn) const;
    };
    struct Touch {
        uint64_t key;  // the two ids, lower in the high half
        Collider* a;   // the lower id
        Collider* b;
    };
    bool StillNow(const Collider* c) const { return c->liveStep_ == step_ && !c->moved_; }
    // The boxes of `trigger` and `body` meet; records their overlap if the shapes touch. `still`: the one of
    // them that did not move, if either.
    void Meet(Collider* trigger, Collider* body, std::vector<Pair>& entered, Collider* still);
    void SortStills(const std::vector<Collider*>& colliders);

    uint64_t step_ = 1;
    // Only a trigger and a solid body can meet, so each kind is searched among the other only.
    Row stillTriggers_, stillBodies_;  // those still at this step
    Row movingBodies_;
    std::vector<Collider*> movingTriggers_;
    std::vector<Touch> previous_, current_;
};

}  // namespace eng
