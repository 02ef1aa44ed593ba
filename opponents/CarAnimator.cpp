/*
 * Moves an object along a path by elapsed time until a trigger contact sets isCollide, after which
 * Tick returns early.
 */
#include "opponents/CarAnimator.h"

#include "platform/engine/Engine.h"
#include "platform/path/PathPlacement.h"
#include "platform/path/SplinePath.h"

void CarAnimator::Tick() {
    if (isCollide) return;
    passedTime += engine().time().frameStep() * speed;
    if (!HasPath(*this, spline, missingPathReported_, "CarAnimator")) return;
    const float p = eng::WrapValue(passedTime, wrapMode);
    // The offset samples the path at a second point for the rotation, wrapped separately.
    const float q = eng::WrapValue(passedTime + rotationOffset, wrapMode);
    PlaceOnPath(transform(), *spline, p, q, cursor_);
}

void CarAnimator::TriggerEntered(eng::Collider&) {
    isCollide = true;
    Log("is colliding");
}
