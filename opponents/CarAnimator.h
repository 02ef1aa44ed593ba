#pragma once
#include "platform/ComponentKit.h"
#include "platform/path/PathCursor.h"
#include "platform/path/WrapMode.h"

// A per-frame path follower that stops for good once anything enters its trigger.
class CarAnimator : public eng::Component {
public:
    eng::SplinePath* spline = nullptr;
    int wrapMode = eng::kWrapOnce;
    float speed = 1.f;
    float passedTime = 0.f;
    float rotationOffset = 0.f;
    bool isCollide = false;  // true: stopped

    void Tick() override;
    void TriggerEntered(eng::Collider& other) override;

private:
    bool missingPathReported_ = false;
    eng::PathCursor cursor_;
};
