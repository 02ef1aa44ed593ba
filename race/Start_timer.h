#pragma once
#include "game_state/SharedState.h"
#include "platform/ComponentKit.h"

// The start countdown: holds the field, shows 3, 2, 1 and " GO!! ", then releases the opponents of the race
// and turns pedalling on.
class Start_timer : public eng::Component, public Start_timerState {
public:
    float originalWidth = 1024.f;  // reference screen the countdown is laid out on
    float originalHeight = 768.f;
    eng::Vec3 scale{1.f};  // rewritten on every GUI pass
    eng::GuiStyle font;
    bool hidetimer = false;                 // the " GO!! " label has been shown long enough
    eng::SceneObject* PlayerCycle = nullptr; // the player's cycle (tag "bodies")
    eng::SceneObject* btntexture = nullptr;  // shown during the countdown

    void Begin() override;
    void FixedTick() override;
    void DrawGui() override;
    void off_time();

private:
    // Switches the path followers of the opponents racing in this mode and round.
    void SetFieldMoving(bool moving);

    float timeRemaining = 5.f;
    int timeint = 0;
};
