#pragma once
#include "platform/ComponentKit.h"

// Holds the pedalling clip still until the countdown's "GO", then plays it at normal speed.
class play_anim : public eng::Component {
public:
    void Begin() override;
    void Tick() override;

private:
    void SetPedallingSpeed(float speed);
    eng::Animation* cycleAnim = nullptr;
};
