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
    Collider();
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
    const WorldShape& CurrentShape();

protected:
    // The collider's own settings that shape it, besides `center`: a box's size, a sphere's radius in x.
    virtual Vec3 Dimensions() const = 0;
    // Whether the object's rotation moves the shape (a sphere at its object's origin turns in place).
    virtual bool TurnsWithObject() const = 0;

private:
    // Everything Shape() reads for a collider on a root object; compared bit for bit.
    struct Inputs {
        Vec3 position, scale, center, dimensions;
        Quat rotation;
    };
    uint32_t id_;
    bool cached_ = false;
    Inputs inputs_{};
    WorldShape shape_{};
};

class BoxCollider : public Collider {
public:
    Vec3 size{1.f};
    WorldShape Shape() const override;

protected:
    Vec3 Dimensions() const override { return size; }
    bool TurnsWithObject() const override { return true; }
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    WorldShape Shape() const override;

protected:
    Vec3 Dimensions() const override { return Vec3(radius, 0.f, 0.f); }
    bool TurnsWithObject() const override { return center != Vec3(0.f); }
};

bool Overlaps(const Collider::WorldShape& a, const Collider::WorldShape& b);

// Finds new overlaps among the colliders it is given. Buffers are kept between steps: no allocation once warm.
class TriggerWorld {
public:
    struct Pair {
        Collider* a;
        Collider* b;
    };
    // `colliders`: the enabled colliders on active objects. Fills `entered` with the pairs new since last step.
    void Step(const std::vector<Collider*>& colliders, std::vector<Pair>& entered);
    void Clear() {
        previous_.clear();
        items_.clear();
        order_.clear();
    }

private:
    struct Item {
        Collider* c;
        const Collider::WorldShape* s;  // the collider's own, valid through the step
    };
    std::vector<Item> items_;
    std::vector<uint32_t> order_;  // items_ by the low x of their boxes
    std::vector<uint64_t> previous_, current_;
};

}  // namespace eng
