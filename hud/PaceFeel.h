#pragma once
#include <vector>

#include "hud/RaceStanding.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/ui/Ui.h"

// Speed the player can feel: the chase camera's field of view widens a little, speed lines streak in, and the
// crowd and the wind grow louder as the rider's pace rises above its pace without tapping.
class PaceFeel : public eng::Component {
public:
    RaceStanding* standing = nullptr;
    eng::Camera* chaseCamera = nullptr;
    eng::Image* speedLines = nullptr;
    std::vector<eng::AudioSource*> crowd;
    eng::AudioSource* wind = nullptr;
    float widenDegrees = 9.f;   // at full pace
    float fullPace = 1.45f;     // the pace, as a multiple of the base pace, that counts as flat out
    float linesAlpha = 0.45f;   // the speed lines at full pace

    void Begin() override;
    void Tick() override;

    // 0 standing or at the base pace, 1 flat out.
    float effort() const { return effort_; }

private:
    float fieldOfView_ = 60.f;
    std::vector<float> crowdVolume_;
    float windVolume_ = 1.f;
    float effort_ = 0.f;
};
