#pragma once
#include <string>

#include "frontend/ShopScreen.h"
#include "game_state/SharedState.h"

// The rider shop, twin of the bike shop: browses the riders, buys them through the purchase pop-up and leads
// on to the bike shop or the mode screen.
class PlayerSelection_Script : public ShopScreen, public PlayerSelection_ScriptState {
public:
    PlayerSelection_Script();
    // Hides Play for the moment the shop opens; a scheduled OnPlayBtn brings it back.
    void Enabled() override;
    // The shop screen's buttons, each passing its own name.
    void BtnController(std::string btnName);
    void OnPlayBtn();

private:
    void OpenBikeShop();
};
