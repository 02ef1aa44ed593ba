#pragma once
#include <string>

#include "game_state/SharedState.h"
#include "platform/ComponentKit.h"

// The purchase confirmation shared by both shops: "YesCycle" buys the bike on show, "Yes" the rider on show.
// The shop has tested the balance before showing it.
class buyPopUP : public eng::Component, public buyPopUPState {
public:
    eng::SceneObject* showCase = nullptr;           // rider showcase
    eng::SceneObject* dogSelection = nullptr;       // rider shop screen
    eng::SceneObject* showCaseCycle = nullptr;      // bike showcase
    eng::SceneObject* dogSelectionCycle = nullptr;  // bike shop screen

    void BtnController(std::string btnName);

private:
    void ConfirmBike();
    void ConfirmRider();
    void Decline();
    // Marks the entry bought and takes its price from the balance.
    void Buy(std::string_view keyPrefix, int index);
};
