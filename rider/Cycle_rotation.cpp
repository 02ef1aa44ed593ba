/*
 * Alternates an object between two local orientations with an endless sequence started once in
 * Begin.
 */
#include "rider/Cycle_rotation.h"

#include "platform/engine/Engine.h"

namespace {
const eng::Vec3 kShown{-90.f, 90.f, 0.f};
const eng::Vec3 kAside{0.f, 0.f, 0.f};
constexpr float kHoldFor = 3.f;
}  // namespace

void Cycle_rotation::Begin() {
    Turn(kShown);
    RunSequence(resetpos());
}

eng::Sequence Cycle_rotation::resetpos() {
    for (;;) {
        co_await eng::Wait{kHoldFor};
        // Begin already set this pose, so it first lasts 6 s; kAside follows, and from then on the
        // two swap every 3 s.
        Turn(kShown);
        co_await eng::Wait{kHoldFor};
        Turn(kAside);
    }
}

void Cycle_rotation::Turn(const eng::Vec3& euler) {
    if (DogFinalPosition) DogFinalPosition->transform.setLocalEulerAngles(euler);
}
