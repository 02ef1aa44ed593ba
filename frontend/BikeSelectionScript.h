#pragma once
#include <string>

#include "frontend/ShopScreen.h"
#include "game_state/SharedState.h"

// The bike shop: browses the bikes, buys them through the purchase pop-up and leads on to the mode screen.
class BikeSelectionScript : public ShopScreen, public BikeSelectionScriptState {
public:
    BikeSelectionScript();
    // The shop screen's buttons, each passing its own name.
    void BtnController(std::string btnName);

private:
    void BackToRiderShop();
    void ShowBikeShop();
};
