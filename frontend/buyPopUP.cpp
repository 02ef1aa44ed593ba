/*
 * Completes the purchase a shop has prepared. The shared index says which entry is bought, and the
 * key prefix keeps bikes and riders apart. The balance test belongs to ShopScreen::purchaseBIKEs
 * and comes before this pop-up is shown.
 */
#include "frontend/buyPopUP.h"

#include "frontend/ButtonTable.h"
#include "frontend/ShopCatalogue.h"
#include "game_state/Coins.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"

void buyPopUP::BtnController(std::string btnName) {
    static constexpr menu::ButtonRow<buyPopUP> kButtons[] = {
        {"YesCycle", &buyPopUP::ConfirmBike},
        {"Yes", &buyPopUP::ConfirmRider},
        {"No", &buyPopUP::Decline},
    };
    menu::RunButton<buyPopUP>(*this, kButtons, btnName);
}

void buyPopUP::Buy(std::string_view keyPrefix, int index) {
    eng::Store& store = engine().store();
    store.SetInt(menu::PurchaseKey(keyPrefix, index), 1);
    // Rider 2 costs 3000, so a balance of 5000 becomes 2000; an index without a price costs 0.
    const int price = menu::PriceOf(index).value_or(0);
    store.SetInt("TotalCoins", game_state::SaturatingAdd(store.GetInt("TotalCoins"), -price));
}

void buyPopUP::ConfirmBike() {
    Buy(menu::kBikeKeyPrefix, BikeSelectionScriptState::BycycleIndex);
    eng::Show(dogSelectionCycle);
    eng::Hide(&object());
    eng::Show(showCaseCycle);
}

void buyPopUP::ConfirmRider() {
    const int rider = PlayerSelection_ScriptState::BIKEIndex;
    Buy(menu::kRiderKeyPrefix, rider);
    Log("Yes :" + std::to_string(rider));
    eng::Show(dogSelection);
    eng::Hide(&object());
    eng::Show(showCase);
}

// Saves nothing, so the balance and the bought keys stay as they were.
void buyPopUP::Decline() {
    eng::Show(showCase);
    eng::Show(dogSelection);
    eng::Hide(&object());
}
