#pragma once
#include "platform/ComponentKit.h"

// Two pictures that trade sizes, with an animator told which of the two states is current.
class ChangeSizePic : public eng::Component {
public:
    eng::SceneObject* OrignalSize = nullptr;
    eng::SceneObject* ReducedSize = nullptr;
    eng::Animator* anim_uNited = nullptr;  // flags "FirstAnim" and "SecondAnim"

    void Begin() override;
    // Toggles between the start state and the swapped one.
    void Swaping();

private:
    void ShowState(bool firstLarge);
    bool count = false;
};
