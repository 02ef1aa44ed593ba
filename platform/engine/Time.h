#pragma once
// The fixed logic clock. Game time counts in integer ticks of 1/150 s so that one frame (1/30 s) is exactly
// 5 ticks and one fixed step (1/50 s) exactly 3: three frames always hold five fixed steps, on every device.
#include <cstdint>

namespace eng {

class Time {
public:
    static constexpr int kTicksPerSecond = 150;
    static constexpr int kFrameTicks = 5;
    static constexpr int kFixedTicks = 3;
    static constexpr float kFrameSeconds = 1.f / 30.f;
    static constexpr float kFixedSeconds = 1.f / 50.f;
    static constexpr double SecondsToTicks(float s) { return static_cast<double>(s) * kTicksPerSecond; }

    float frameStep() const { return inFixedStep_ ? kFixedSeconds : frameStep_; }
    float realFrameStep() const { return kFrameSeconds; }
    float smoothedFrameStep() const { return smoothedFrameStep_; }
    float fixedStep() const { return kFixedSeconds; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    double time() const { return scaledTicks_ / kTicksPerSecond; }  // scaled game time in seconds
    double ticks() const { return scaledTicks_; }
    double fixedTicks() const { return fixedTicks_; }
    long frameCount() const { return frame_; }
    bool inFixedStep() const { return inFixedStep_; }

    // Driven by the engine only.
    void BeginFrame();
    bool NextFixedStep();  // true while a fixed step is due; advances the fixed clock by one step
    void SetInFixedStep(bool v) { inFixedStep_ = v; }
    void Reset();

private:
    float timeScale_ = 1.f;
    float frameStep_ = 0.f;
    float smoothedFrameStep_ = kFrameSeconds;
    double scaledTicks_ = 0;
    double fixedTicks_ = 0;
    long frame_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace eng
