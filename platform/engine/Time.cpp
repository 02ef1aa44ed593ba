#include "platform/engine/Time.h"

namespace eng {

// Ticks are whole numbers at time scale 1; the tolerance only absorbs scales such as 0.1 that are not exact.
static constexpr double kTickEpsilon = 1e-6;

void Time::BeginFrame() {
    ++frame_;
    frameStep_ = kFrameSeconds * timeScale_;
    scaledTicks_ += kFrameTicks * static_cast<double>(timeScale_);
    // A steady frame rate leaves the smoothed step exactly equal to the frame step; a pause makes it decay
    // toward zero, as a smoothed clock does.
    smoothedFrameStep_ += (frameStep_ - smoothedFrameStep_) * 0.2f;
}

bool Time::NextFixedStep() {
    if (fixedTicks_ + kFixedTicks <= scaledTicks_ + kTickEpsilon) {
        fixedTicks_ += kFixedTicks;
        return true;
    }
    return false;
}

void Time::Reset() { *this = Time(); }

}  // namespace eng
