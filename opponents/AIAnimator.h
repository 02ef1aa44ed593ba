#pragma once
#include "platform/ComponentKit.h"
#include "platform/path/PathCursor.h"
#include "platform/path/WrapMode.h"

// An opponent: moves along its path at a constant pace, reacting to nothing.
class AIAnimator : public eng::Component {
public:
    eng::SplinePath* spline = nullptr;
    int wrapMode = eng::kWrapOnce;
    float speed = 1.f;  // path fractions per second of smoothed frame time
    float offSet = 0.f;
    float rotationOffset = 0.f;
    float passedTime = 0.f;

    void FixedTick() override;

private:
    bool missingPathReported_ = false;
    eng::PathCursor cursor_;
};
