/*
 * Plays the intro cuts as a timed sequence each time the component is enabled, driven by one table
 * of durations.
 */
#include "opponents/Switch_Cam.h"

#include "platform/engine/Engine.h"

#include <string>

namespace {
struct Cut {
    float holdFor;  // seconds this intro camera is shown
};
constexpr Cut kCuts[] = {{2.f}, {1.5f}, {1.5f}};
constexpr std::size_t kIntroCameras = sizeof kCuts / sizeof kCuts[0];

}  // namespace

void Switch_Cam::Enabled() {
    // CamPos indexes Cams without checks, so the length is tested before it starts.
    if (Cams.size() < kIntroCameras) {
        Log("Switch_Cam on \"" + object().Path() + "\": needs " + std::to_string(kIntroCameras) +
                 " intro cameras in Cams, has " + std::to_string(Cams.size()));
        return;
    }
    RunSequence(CamPos());
}

eng::Sequence Switch_Cam::CamPos() {
    for (std::size_t i = 0; i < kIntroCameras; ++i) {
        // The first camera shows from 0 to 2 s, the second to 3.5 s, the third to 5 s.
        if (i > 0) eng::Show(Cams[i - 1], false);
        eng::Show(Cams[i], true);
        co_await eng::Wait{kCuts[i].holdFor};
    }
    eng::Show(Cams[kIntroCameras - 1], false);
    eng::Show(cameraMain, true);
}
