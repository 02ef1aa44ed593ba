#pragma once
// Box and sphere colliders. Only triggers matter to this game: after each fixed step the overlapping pairs of
// one trigger and one solid collider are found, and a pair that overlaps now but not at the previous step calls
// TriggerEntered on the enabled components of both objects.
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
    virtual WorldShape Shape() const = 0;
    // Shape(), worked out again only when what it is made of changed since the last call: most colliders
    // (finish lines, markers, pads, coins) never move, and a step then pays a comparison for each.
    const WorldShape& CurrentShape() {
        if (!Unchanged()) Reshape();
        return shape_;
    }

protected:
    using Kind = WorldShape::Kind;
    explicit Collider(Kind kind);

private:
    friend class TriggerWorld;
    // Everything Shape() reads for a collider on a root object, compared bit for bit.
    struct Inputs {
        Vec3 position, scale, center, dimensions;
        Quat rotation;
    };
    // Whether the kept shape is still the collider's (never, on a child object: a parent's move would have to
    // be compared too, and children with colliders are rare), and bringing it up to date when it is not.
    bool Unchanged() const;
    void Reshape();
    // The rotation that turns the shape: a sphere at its object's origin has none.
    const Quat& TurningRotation() const;

    // What a step reads of a still collider lies in as few cache lines as can be: the flags beside the
    // component's own, then the inputs, and the shape (read only when it changed or something came near) last.
    Kind kind_;
    uint32_t id_;
    bool cached_ = false;
    bool keptTrigger_ = false;  // isTrigger when the inputs were kept: it decides what the collider may meet
    bool moved_ = false;        // in the last trigger step: new to it or changed since the one before
    bool wasStill_ = false;     // in the last trigger step: seen and not moved
    uint64_t liveStep_ = 0;     // the last trigger step that saw it
    Inputs inputs_{};
    WorldShape shape_{};
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}
    Vec3 size{1.f};
    WorldShape Shape() const override;
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(Kind::Sphere) {}
    float radius = 0.5f;
    WorldShape Shape() const override;
};

bool Overlaps(const Collider::WorldShape& a, const Collider::WorldShape& b);

// Finds new overlaps among the colliders it is given. Colliders that did not change since the last step keep
// their overlaps with each other; only those that moved (or are new to the step) are tested, against the still
// ones sorted along x once and against each other. Buffers are kept between steps: no allocation once warm.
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
    struct Span {  // a still collider's extent along x, kept beside it so the search reads one array
        float min, max;
        Collider* c;
    };
    struct Touch {
        uint64_t key;  // the two ids, lower in the high half
        Collider* a;   // the lower id
        Collider* b;
    };
    bool StillNow(const Collider* c) const { return c->liveStep_ == step_ && !c->moved_; }
    // `x` and `y` meet along x; records their overlap if they are a trigger and a solid body that touch.
    void Meet(Collider* x, Collider* y, std::vector<Pair>& entered);
    void SortStills(const std::vector<Collider*>& colliders);

    uint64_t step_ = 1;
    std::vector<Span> stillSpans_;  // the colliders still at this step, by the low x of their boxes
    float stillReach_ = 0.f;           // the widest of them along x
    std::vector<Collider*> movers_;
    std::vector<Touch> previous_, current_;
};

}  // namespace eng
