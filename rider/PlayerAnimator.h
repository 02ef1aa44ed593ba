#pragma once
#include "rider/PedalRider.h"

// The tap meter with an eleven-segment bar that fills up; the same pace arithmetic, but it moves nothing.
class PlayerAnimator : public PedalRider {
public:
    PlayerAnimator() : PedalRider(11.f) {}

    void FixedTick() override;

protected:
    void ShowIndicator(float level) override;
};
