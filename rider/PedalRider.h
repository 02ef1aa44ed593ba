#pragma once
#include <vector>

#include "platform/ComponentKit.h"
#include "platform/path/WrapMode.h"

// What the two pedal components share: the tap meter, the rider's pace with its tap bonus, and the crowd-sound
// choice. Each kind adds its indicator, and PlayerAnimator1 also puts its rider on its path.
class PedalRider : public eng::Component {
public:
    eng::Animation* playerAnim = nullptr;  // a scene slot; the pedal logic does not drive it
    int wrapMode = eng::kWrapOnce;
    float speed = 1.f;       // base pace: path fractions per second of smoothed frame time
    float speedAdded = 1.f;  // tap bonus pace, replaced by the effort table as the effort changes
    float passedTime = 0.f;
    float rotationOffset = 0.f;
    bool isCollide = false;  // a scene slot; nothing reads it
    std::vector<eng::SceneObject*> buttonArray;  // the meter's indicator segments
    float timeGame = 0.f;   // effort
    bool SpeedBool = false; // the current fixed step is a tap step
    float counter = 0.f;    // meter level

    void Begin() override;
    void Tick() override;
    // The crowd-sound choice, every 10 s from 6 s after the start.
    void AudioSwitching();

protected:
    explicit PedalRider(float meterCap) : meterCap_(meterCap) {}
    PedalRider(const PedalRider&) = default;

    // One fixed step of pace and effort. A tap step with the effort above its cap changes neither the effort
    // nor the bonus; the progress has advanced all the same.
    void StepPace();
    virtual void ShowIndicator(float level) = 0;
    virtual void OnCrowdChoice() {}
    // Inline: the meter sets every segment every frame.
    void ShowSegment(std::size_t i, bool shown) const {
        if (i < buttonArray.size() && buttonArray[i]) buttonArray[i]->SetShown(shown);
    }

    std::vector<eng::SceneObject*> audio1Resources;  // crowd cheering ("AudioCheer")
    std::vector<eng::SceneObject*> audio2Resources;  // "AudioFootball"; kept, not used
    int rand = 0;                                   // last crowd-sound choice, 0 or 1

private:
    float meterCap_;
};
