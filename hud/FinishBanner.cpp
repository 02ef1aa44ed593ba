/*
 * Polls the shared race flags each frame and reacts once to each outcome: `won_`, `timeOver_` and
 * `lost_` latch, so a flag that stays set does not restart the banner or the sound. Putting a
 * banner up zeroes `age_`, which then times both its fade-in and the camera swing.
 */
#include "hud/FinishBanner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game_state/SharedState.h"
#include "hud/Words.h"

namespace {
constexpr const char* kTimeOver = "Time Over!";
}

void FinishBanner::Show(const char* text, eng::Vec4 colour) {
    if (!banner) return;
    hud::SetText(banner->text, text);
    banner->color = colour;
    banner->object().SetShown(true);
    age_ = 0.f;
}

void FinishBanner::Tick() {
    const float dt = engine().time().frameStep();
    age_ += dt;
    const int place = standing ? standing->place() : 0;
    char buf[32];
    if (GuiControllerState::missionComplete && !GuiControllerState::gameOver && !won_) {
        won_ = true;
        // With no standing the place is 0, and the banner still reads "1st!".
        std::snprintf(buf, sizeof buf, "%d%s!", std::max(place, 1), hud::OrdinalSuffix(std::max(place, 1)));
        Show(buf, eng::Vec4(1.f, 0.85f, 0.2f, 1.f));
        if (sound) sound->PlayOnce(winSound);
        if (chaseCamera) {
            // Kept once: later frames set the pose from this start plus the eased offset, so the
            // swing does not pile up.
            cameraFrom_ = chaseCamera->transform.localPosition();
            cameraTurn_ = chaseCamera->transform.localRotation();
        }
    }
    // The clock says so before the race is called lost.
    const auto& reason = GuiControllerState::strGameOverReason;
    if (!won_ && !timeOver_ && reason && *reason == kTimeOver) {
        timeOver_ = true;
        Show(kTimeOver, eng::Vec4(1.f, 0.35f, 0.3f, 1.f));
    }
    if (GuiControllerState::gameOver && !lost_) {
        lost_ = true;
        // A place above 0 also means `standing` is set, which the field size below relies on.
        if (lostPlaceText && place > 0) {
            std::snprintf(buf, sizeof buf, "You finished %d%s of %d", place, hud::OrdinalSuffix(place),
                          standing->fieldSize());
            hud::SetText(lostPlaceText->text, buf);
        }
    }
    for (const eng::SceneObject* panel : resultPanels)
        if (banner && panel && panel->shownInTree()) banner->object().SetShown(false);
    if (banner && banner->object().shown()) {
        // Slams in large, settles in a fifth of a second.
        const float k = std::min(age_ / 0.2f, 1.f);
        banner->color.a = k;
    }
    if (won_ && chaseCamera) {
        const float k = std::min(age_ / std::max(swingSeconds, 0.01f), 1.f);
        // Eases in and out: a quarter of the time gives about 0.16 of the swing, half gives 0.5.
        const float ease = k * k * (3.f - 2.f * k);
        chaseCamera->transform.setLocalPosition(cameraFrom_ + cameraSwing * ease);
        chaseCamera->transform.setLocalRotation(cameraTurn_ * eng::EulerToQuat(eng::Vec3(0.f, swingYaw * ease, 0.f)));
    }
}
