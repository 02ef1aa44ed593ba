#include "rider/PlayerAnimator.h"

void PlayerAnimator::FixedTick() { StepPace(); }

void PlayerAnimator::ShowIndicator(float level) {
    constexpr std::size_t kSegments = 11;
    // Above a full bar the bar is left as it stands.
    if (level > static_cast<float>(kSegments)) return;
    std::size_t filled = 1;
    while (filled < kSegments && level > static_cast<float>(filled)) ++filled;
    for (std::size_t i = 0; i < kSegments; ++i) ShowSegment(i, i < filled);
}
