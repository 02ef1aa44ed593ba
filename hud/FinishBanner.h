#pragma once
#include <vector>

#include "hud/RaceStanding.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/ui/Ui.h"

// The moment a race ends, before its panel: a "1st!" banner (or the place won) with a fanfare, a short swing of
// the chase camera at the line, and on a loss a "Time Over!" banner while the clock's buzzer sounds; the
// game-over panel then says where the player finished.
class FinishBanner : public eng::Component {
public:
    RaceStanding* standing = nullptr;
    eng::Text* banner = nullptr;        // hidden until the race ends, and again once a result panel is up
    std::vector<eng::SceneObject*> resultPanels;
    eng::Text* lostPlaceText = nullptr; // on the game-over panel
    eng::SceneObject* chaseCamera = nullptr;
    eng::AudioSource* sound = nullptr;
    eng::AudioClip winSound;
    eng::Vec3 cameraSwing{2.6f, -0.8f, 4.5f};  // where the camera goes, from where it rides, over `swingSeconds`
    float swingYaw = -28.f;                      // and how far it turns back toward the rider
    float swingSeconds = 0.6f;

    void Tick() override;

private:
    void Show(const char* text, eng::Vec4 colour);

    bool won_ = false, timeOver_ = false, lost_ = false;
    float age_ = 0.f;
    eng::Vec3 cameraFrom_{0.f};
    eng::Quat cameraTurn_{1.f, 0.f, 0.f, 0.f};
};
