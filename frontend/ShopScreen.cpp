/*
 * Runs a shop from one shared index: browsing steps change it, and the model on show, the labels,
 * the price and the bought key all follow from it. Tick repeats the model and button choice, so a
 * completed purchase turns Buy into Play without a call from the pop-up. Buying is split in two:
 * purchaseBIKEs tests the balance and opens a pop-up, and buyPopUP takes the coins.
 */
#include "frontend/ShopScreen.h"

#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"

namespace {
// The per-frame step addresses the first four models directly.
constexpr int kShowcaseModels = 4;
// Saved integers put back to 0 on each enabling of a shop.
constexpr std::string_view kGoKeys[] = {"GO1", "GO2", "GO3", "GO4", "GO5"};
}  // namespace

void ShopScreen::Wake() {
    engine().time().setTimeScale(1.f);
    if (BIKEMeshObjs.size() < kShowcaseModels)
        Log(type().name + " on \"" + object().Path() + "\": BIKEMeshObjs holds " +
                 std::to_string(BIKEMeshObjs.size()) + " models, the shop needs at least 4");
}

void ShopScreen::Enabled() {
    eng::Show(selectionbikes);
    for (std::string_view key : kGoKeys) engine().store().SetInt(key, 0);
    dogSelection = &object();
    // At entry 0 the buttons keep whatever state they have until the first browsing step.
    if (index() != 0) ChoosePlayOrBuy();
}

void ShopScreen::Tick() {
    if (totalScore) totalScore->text = std::to_string(engine().store().GetInt("TotalCoins"));
    const int shown = index();
    // Index 2 shows model 2 and hides 0, 1 and 3; an index of 4 or more leaves all four as they
    // are.
    if (shown >= 0 && shown < kShowcaseModels)
        for (int i = 0; i < kShowcaseModels; ++i) eng::Show(ModelAt(i), i == shown);
    if (shown > 0) ChoosePlayOrBuy();
}

void ShopScreen::PlayButton() {
    eng::Show(levelSelection);
    eng::Hide(selectionbikes);
    eng::Hide(&object());
}

void ShopScreen::showNextBIKE() {
    int& i = index();
    ++i;
    // With four models, a step from 3 gives 4 and wraps to 0. The model left behind is hidden by
    // the next Tick, not here.
    if (i >= static_cast<int>(BIKEMeshObjs.size())) i = 0;
    eng::Show(ModelAt(i));
    showBIKEINFO();
}

void ShopScreen::ChangeShirtFun() { showNextBIKE(); }

void ShopScreen::showPreviousBIKE() {
    int& i = index();
    --i;
    // With four models, a step back from 0 gives -1 and wraps to 3; an empty list stays at 0.
    if (i < 0) i = BIKEMeshObjs.empty() ? 0 : static_cast<int>(BIKEMeshObjs.size()) - 1;
    eng::Show(ModelAt(i));
    showBIKEINFO();
}

void ShopScreen::showBIKEINFO() {
    const int i = index();
    // Entries without labels (index 4 and beyond) keep the previous entry's texts and buttons.
    const menu::CatalogueEntry* entry = menu::EntryAt(kind_->catalogue, i);
    if (!entry) return;
    if (infoText) infoText->text = entry->infoText;
    if (headingText) headingText->text = entry->headingText;
    if (BIKEPriceDisplayText) BIKEPriceDisplayText->text = menu::PriceLabel(i);
    // Entry 0 has no price, so purchaseBIKEs never offers it. Play is shown without asking for a
    // bought key, which would otherwise bring up Buy for a free entry.
    if (i == 0) {
        eng::Show(playButton);
        eng::Hide(buyButton);
    } else {
        ChoosePlayOrBuy();
    }
}

void ShopScreen::purchaseBIKEs() {
    const int i = index();
    if (kind_->logsPurchase) Log("purchaseDog Index:" + std::to_string(i));
    const std::optional<int> price = menu::PriceOf(i);
    // Without a price no pop-up opens and the shop's own screen stays up.
    if (!price) return;
    // Only a test here: the coins are taken when the pop-up is confirmed.
    if (engine().store().GetInt("TotalCoins") < *price) {
        eng::Show(buyPopUpFailed);
    } else {
        buyPopUPState::BIKECost = *price;
        eng::Show(buyPopUpSuccess);
    }
    eng::Hide(dogSelection);
}

void ShopScreen::SchedulePlay() { CallLater("PlayButton", 1.f); }

void ShopScreen::BuyAndHideShowcase() {
    purchaseBIKEs();
    eng::Hide(selectionbikes);
}

void ShopScreen::ReturnFromFailedPurchase() {
    eng::Hide(buyPopUpFailed);
    eng::Show(dogSelection);
    eng::Show(selectionbikes);
}

void ShopScreen::BackToMenu() {
    eng::Hide(&object());
    eng::Hide(selectionbikes);
    eng::Show(Menu);
}

eng::SceneObject* ShopScreen::ModelAt(int i) const {
    if (i < 0 || i >= static_cast<int>(BIKEMeshObjs.size())) return nullptr;
    return BIKEMeshObjs[static_cast<std::size_t>(i)];
}

void ShopScreen::ChoosePlayOrBuy() {
    // Only the value 1, which buyPopUP::Buy writes, counts as bought.
    const bool owned = engine().store().GetInt(PurchaseKeyOf(index())) == 1;
    eng::Show(playButton, owned);
    eng::Show(buyButton, !owned);
}

// The returned reference is to the cached string, so a call with another index changes its text.
// The initial -1 matches no browsed index, which forces the first build; rider 2 gives
// "isBIKE2Purchased".
const std::string& ShopScreen::PurchaseKeyOf(int i) {
    if (i != purchaseKeyIndex_) {
        purchaseKey_ = menu::PurchaseKey(kind_->keyPrefix, i);
        purchaseKeyIndex_ = i;
    }
    return purchaseKey_;
}
