#pragma once
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/ui/Ui.h"

// A large echo of the start countdown's own label ("3", "2", "1", " GO!! "), drawn above it: each new digit
// grows in and fades, "GO" flashes green; a tick sounds on each digit and the start sound at "GO". It copies the
// text the countdown drew in the last GUI pass, so it shows nothing the countdown did not.
class CountdownEcho : public eng::Component {
public:
    eng::Text* echo = nullptr;
    eng::AudioSource* sound = nullptr;
    eng::AudioClip tickSound;
    eng::AudioClip goSound;

    void Begin() override;
    void Tick() override;

private:
    std::string shown_;
    float age_ = 0.f;
    float fade_ = -1.f;  // seconds of fading out after "GO", -1 while counting
    int baseSize_ = 0;
    bool done_ = false;
};
