#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/ShopCatalogue.h"
#include "platform/ComponentKit.h"

// What tells the rider shop and the bike shop apart, besides their button tables and enable steps.
struct ShopKind {
    std::string_view keyPrefix;                       // of the saved "bought" keys: prefix + index + "Purchased"
    std::span<const menu::CatalogueEntry> catalogue;  // labels by index
    int* chosenIndex;                                 // the shared index the shop browses and leaves chosen
    bool logsPurchase;                                // writes "purchaseDog Index:" when Buy is pressed
};

// The behaviour both shops share: browsing the showcase with wrap-around, the labels, the Play/Buy choice by
// the saved "bought" key, the affordability test before the purchase pop-up, and the screen changes.
class ShopScreen : public eng::Component {
public:
    eng::SceneObject* buyButton = nullptr;
    eng::SceneObject* playButton = nullptr;
    eng::SceneObject* dogSelection = nullptr;  // the shop's own screen; set to this object on every enabling
    eng::SceneObject* buyPopUpSuccess = nullptr;
    eng::SceneObject* buyPopUpFailed = nullptr;
    eng::SceneObject* levelSelection = nullptr;
    std::vector<eng::SceneObject*> BIKEMeshObjs;  // showcase model per catalogue index
    eng::SceneObject* selectionbikes = nullptr;
    eng::SceneObject* Menu = nullptr;
    eng::Text* BIKEPriceDisplayText = nullptr;
    eng::Text* headingText = nullptr;
    eng::Text* totalScore = nullptr;
    eng::Text* infoText = nullptr;
    eng::SceneObject* PlayerSelection = nullptr;
    eng::SceneObject* BikeSelection = nullptr;

    void Wake() override;
    void Enabled() override;
    void Tick() override;

    // On to the mode screen.
    void PlayButton();
    void showNextBIKE();
    void ChangeShirtFun();
    void showPreviousBIKE();
    // Labels and the Play/Buy choice for the entry on show.
    void showBIKEINFO();
    // Tests the balance against the price and shows the success or the failure pop-up.
    void purchaseBIKEs();

protected:
    explicit ShopScreen(const ShopKind& kind) : kind_(&kind) {}

    // Button actions both shops offer.
    void SchedulePlay();
    void BuyAndHideShowcase();
    void ReturnFromFailedPurchase();
    void BackToMenu();

    int& index() const { return *kind_->chosenIndex; }

private:
    eng::SceneObject* ModelAt(int i) const;
    void ChoosePlayOrBuy();
    const std::string& PurchaseKeyOf(int i);

    const ShopKind* kind_;
    // The "bought" key of the entry on show, built once per browsing step rather than every frame.
    std::string purchaseKey_;
    int purchaseKeyIndex_ = -1;
};
