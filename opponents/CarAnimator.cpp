#include "opponents/CarAnimator.h"

#include "opponents/PathPlacement.h"

void CarAnimator::Update() {
    if (isCollide) return;
    passedTime += engine().time().deltaTime() * speed;
    if (!HasPath(*this, spline, missingPathReported_, "CarAnimator")) return;
    const float p = eng::WrapValue(passedTime, wrapMode);
    const float q = eng::WrapValue(passedTime + rotationOffset, wrapMode);
    PlaceOnPath(transform(), *spline, p, q);
}

void CarAnimator::OnTriggerEnter(eng::Collider&) {
    isCollide = true;
    DebugLog("is colliding");
}
