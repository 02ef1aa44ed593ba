/*
 * Feeds the inherited shop screen its four bikes and handles its buttons. A press arrives at
 * BtnController as a name, and the matching table row runs either an inherited shop action or one
 * of the two panel switches defined here.
 */
#include "frontend/BikeSelectionScript.h"

#include "frontend/ButtonTable.h"

namespace {
constexpr menu::CatalogueEntry kBikes[] = {
    {"Deer 1", "Slow"},
    {"Deer 2", "Moderate"},
    {"Deer 3", "Fast"},
    {"Deer 4", "Faster"},
};
constexpr ShopKind kBikeShop{menu::kBikeKeyPrefix, kBikes, &BikeSelectionScriptState::BycycleIndex, true};
}  // namespace

BikeSelectionScript::BikeSelectionScript() : ShopScreen(kBikeShop) {}

void BikeSelectionScript::BtnController(std::string btnName) {
    using Self = BikeSelectionScript;
    // Matching is case-sensitive over the whole name, so "Back" leaves for the menu while
    // "BackBike" only returns to the rider panel.
    static constexpr menu::ButtonRow<Self> kButtons[] = {
        {"ChangeBike", &Self::ChangeShirtFun},
        {"BackBike", &Self::BackToRiderShop},
        {"Next", &Self::showNextBIKE},
        {"Previous", &Self::showPreviousBIKE},
        {"PlayToBike", &Self::ShowBikeShop},
        {"Play", &Self::SchedulePlay},
        {"Buy", &Self::BuyAndHideShowcase},
        {"buyBack", &Self::ReturnFromFailedPurchase},
        {"Back", &Self::BackToMenu},
    };
    menu::RunButton<Self>(*this, kButtons, btnName);
}

void BikeSelectionScript::BackToRiderShop() {
    eng::Hide(selectionbikes);
    eng::Hide(BikeSelection);
    eng::Show(PlayerSelection);
}

// Swaps the two panels back; selectionbikes keeps whatever state it had.
void BikeSelectionScript::ShowBikeShop() {
    eng::Show(BikeSelection);
    eng::Hide(PlayerSelection);
}
