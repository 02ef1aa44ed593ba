#include "opponents/AIAnimator.h"

#include "platform/engine/Engine.h"
#include "platform/path/PathPlacement.h"
#include "platform/path/SplinePath.h"

void AIAnimator::FixedTick() {
    // The smoothed frame step on a fixed step is the game's pace rule; the fixed logic clock keeps it equal
    // on every device.
    passedTime += engine().time().smoothedFrameStep() * speed;
    if (!HasPath(*this, spline, missingPathReported_, "AIAnimator")) return;
    const float p = eng::WrapValue(passedTime + offSet, wrapMode);
    // Equal offsets (every shipped opponent's) give the same sum, so the same parameter.
    const float q = rotationOffset == offSet ? p : eng::WrapValue(passedTime + rotationOffset, wrapMode);
    PlaceOnPath(transform(), *spline, p, q, cursor_);
}
