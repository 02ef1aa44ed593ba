/*
 * Supplies the rider data and button table for the shared shop behaviour in ShopScreen.
 */
#include "frontend/PlayerSelection_Script.h"

#include "frontend/ButtonTable.h"

namespace {
constexpr menu::CatalogueEntry kRiders[] = {
    {"Rider 1", "Slow"},
    {"Rider 2", "Moderate"},
    {"Rider 3", "Fast"},
    {"Rider 4", "Faster"},
};
// The shop browses BIKEIndex directly, and buyPopUP::ConfirmRider reads the same variable to know
// which rider to charge for.
constexpr ShopKind kRiderShop{menu::kRiderKeyPrefix, kRiders, &PlayerSelection_ScriptState::BIKEIndex, false};
}  // namespace

// ShopScreen keeps only a pointer to the kind, so kRiderShop must outlive every shop.
PlayerSelection_Script::PlayerSelection_Script() : ShopScreen(kRiderShop) {}

void PlayerSelection_Script::Enabled() {
    eng::Hide(playButton);
    CallLater("OnPlayBtn", 0.f);
    // At any entry but 0 this call decides Play's visibility again at once, from the bought key.
    ShopScreen::Enabled();
}

void PlayerSelection_Script::BtnController(std::string btnName) {
    using Self = PlayerSelection_Script;
    // Protected ShopScreen actions must be named through Self; their address cannot be taken
    // through ShopScreen here.
    static constexpr menu::ButtonRow<Self> kButtons[] = {
        {"ChangeShirt", &Self::ChangeShirtFun},
        {"Next", &Self::showNextBIKE},
        {"Previous", &Self::showPreviousBIKE},
        {"PlayToBike", &Self::OpenBikeShop},
        {"Play", &Self::SchedulePlay},
        {"Buy", &Self::BuyAndHideShowcase},
        {"buyBack", &Self::ReturnFromFailedPurchase},
        {"Back", &Self::BackToMenu},
    };
    menu::RunButton<Self>(*this, kButtons, btnName);
}

void PlayerSelection_Script::OnPlayBtn() { eng::Show(playButton); }

void PlayerSelection_Script::OpenBikeShop() {
    eng::Hide(selectionbikes);
    eng::Show(BikeSelection);
    eng::Hide(PlayerSelection);
}
