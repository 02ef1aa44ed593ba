#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game_state/SharedState.h"
#include "platform/ComponentKit.h"
#include "platform/engine/Log.h"

// Tilt scoring: under tilt control, every full second the device is held tilted sideways pays coins.
class Example : public eng::Component, public ExampleState {
public:
    std::vector<eng::Transform*> firstChild;
    eng::SceneObject* scores = nullptr;  // copied into the scene at each payment

    void Enabled() override;
    void Tick() override;

    void Scoring();
    void AdPoints();
    void OnTap(int /*tapCount*/) {}
    void DisableAnim() {}

private:
    void PayCoins();
    void AskScoring();
    void CancelScoring();
    // A payment may be pending: only this component asks for "Scoring", so a level frame after one that
    // cancelled them has nothing to cancel and need not look.
    bool scoringAsked_ = false;
    // The level line as last written, for the tilt it was written for: a device held still logs the same line
    // every frame.
    char levelLine_[5 + eng::kLogFloatChars] = "Accel";
    std::size_t levelLength_ = 0;
    uint32_t levelTilt_ = 0;
};
