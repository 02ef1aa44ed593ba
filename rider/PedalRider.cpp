#include "rider/PedalRider.h"

#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"

namespace {
constexpr float kMeterPerTapSecond = 13.f;
constexpr float kEffortCap = 5.f;

struct EffortBonus {
    float effortAtMost;
    float speedAdded;
};
// Above the last row the bonus stays as it was.
constexpr EffortBonus kEffortBonus[] = {
    {0.1f, 0.002f}, {0.2f, 0.003f}, {0.6f, 0.0035f}, {0.8f, 0.004f}, {1.0f, 0.0042f},
};
}  // namespace

void PedalRider::Begin() {
    audio2Resources.clear();
    engine().FindAllTagged("AudioFootball", audio2Resources);
    audio1Resources.clear();
    engine().FindAllTagged("AudioCheer", audio1Resources);
    CallEvery("AudioSwitching", 6.f, 10.f);
    counter = 0.f;
}

void PedalRider::Tick() {
    const float dt = engine().time().frameStep();
    if (engine().input().pointerPressed()) {
        // A tap on a meter above the cap neither raises it nor lets it drain.
        if (counter <= meterCap_) counter += dt * kMeterPerTapSecond;
    } else if (counter > 0.f) {
        counter -= dt;  // not clamped: it may end a little below 0
    }
    if (!Start_timerState::padle_anim) return;
    ShowIndicator(counter);
}

void PedalRider::StepPace() {
    const float s = engine().time().smoothedFrameStep();
    const float speedSwap = ExampleState::speedSwap;
    const bool tapStep = engine().input().pointerPressed();
    SpeedBool = tapStep;
    // The bonus is the one the previous step left.
    if (tapStep) passedTime += s * (speed + speedAdded + speedSwap);
    else passedTime += s * speed + speedSwap;

    if (tapStep) {
        if (timeGame > kEffortCap) return;
        timeGame += 2.f * s;
    } else if (timeGame >= 0.f) {
        timeGame -= 2.f * s;
    }
    for (const auto& row : kEffortBonus) {
        if (timeGame <= row.effortAtMost) {
            speedAdded = row.speedAdded;
            break;
        }
    }
}

void PedalRider::AudioSwitching() {
    rand = engine().random().Range(0, 2);
    OnCrowdChoice();
}
