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

private:
    uint32_t id_;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1.f};
    WorldShape Shape() const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    WorldShape Shape() const override;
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
    void Clear() { previous_.clear(); }

private:
    struct Item {
        Collider* c;
        Collider::WorldShape s;
    };
    std::vector<Item> items_;
    std::vector<uint64_t> previous_, current_;
};

}  // namespace eng
