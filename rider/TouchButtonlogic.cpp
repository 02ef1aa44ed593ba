/*
 * Each frame moves the effort by twice the frame time, up while held and down otherwise, then
 * looks up its speed.
 */
#include "rider/TouchButtonlogic.h"

#include "platform/engine/Engine.h"

namespace {
struct SpeedStep {
    float effortUpTo;
    float speed;
};
// Above the last row the step stays where it was.
constexpr SpeedStep kSpeedSteps[] = {{0.5f, 0.f}, {0.7f, 4.f}, {1.f, 6.f}, {2.f, 8.f}, {3.f, 12.f}};
constexpr float kEffortCeiling = 5.f;
constexpr float kEffortPerSecond = 2.f;
}  // namespace

void TouchButtonlogic::Begin() { speed = 0.f; }

void TouchButtonlogic::Tick() {
    const float step = kEffortPerSecond * engine().time().smoothedFrameStep();
    if (SpeedBool) {
        if (timeGame > kEffortCeiling) return;
        timeGame += step;
    } else {
        if (timeGame < 0.f) return;
        timeGame -= step;
    }
    // Rows ascend and the first match wins: effort 0.6 passes 0.5, stops at 0.7 and gives speed 4.
    for (const auto& row : kSpeedSteps)
        if (timeGame <= row.effortUpTo) {
            speed = row.speed;
            return;
        }
}
