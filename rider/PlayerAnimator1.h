#pragma once
#include "platform/ComponentKit.h"
#include "platform/path/PathCursor.h"
#include "rider/PedalRider.h"

// The player's rider: the tap meter with a five-segment indicator, and the rider moved along its path.
class PlayerAnimator1 : public PedalRider {
public:
    PlayerAnimator1() : PedalRider(5.f) {}
    eng::SplinePath* spline = nullptr;

    void FixedTick() override;
    // The crowd's mute sequence: on choice 0 the cheering falls silent for 8 s.
    eng::Sequence AudioOneToAudioTwo();

protected:
    void ShowIndicator(float level) override;
    void OnCrowdChoice() override;

private:
    void SetCheering(bool on) const;
    bool missingPathReported_ = false;
    eng::PathCursor cursor_;
};
