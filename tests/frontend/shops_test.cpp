/*
 * Runs the same tests against the bike shop and the rider shop, then checks what is special to
 * each. BikeShop and RiderShop hold the differences, ShopScene builds one shop with its pop-ups,
 * and presses reach the script as names passed to BtnController. Buying takes two steps: the shop
 * compares price and balance and opens a pop-up, and the pop-up's confirmation takes the coins and
 * saves the purchase, which the shop reads back in a later frame. The chosen index is static
 * state, so it lasts through closing a shop and building a new scene.
 */
#include <array>
#include <string>

#include "frontend/BikeSelectionScript.h"
#include "frontend/PlayerSelection_Script.h"
#include "frontend/buyPopUP.h"
#include "tests/frontend/FrontendFixture.h"

using frontend_test::FrontendFixture;

namespace {

// The texts are compared character by character, so the odd spacing and the trailing blanks in the
// prices are part of what is expected.
struct Label {
    const char* heading;
    const char* info;
    const char* price;
};

// What a test needs to know about each shop; everything else is the same for both.
struct BikeShop {
    using Script = BikeSelectionScript;
    // Returns a reference to the shop's static index, so the shared tests always read the current
    // choice.
    static int& Index() { return BikeSelectionScriptState::BycycleIndex; }
    static constexpr const char* kKeyPrefix = "isCycle";
    static constexpr const char* kChange = "ChangeBike";
    static constexpr const char* kConfirm = "YesCycle";
    // Names that the other shop answers to. This shop must ignore them, which
    // NamesOutsideItsTableDoNothing checks.
    static constexpr const char* kOtherShopsOnly[] = {"ChangeShirt"};
    static constexpr Label kLabels[] = {{"Deer 1", "Slow", "Price  :   Free "},
                                        {"Deer 2", "Moderate", "Price:1000$ "},
                                        {"Deer 3", "Fast", "Price:3000$ "},
                                        {"Deer 4", "Faster", "Price:5000$ "}};
};
struct RiderShop {
    using Script = PlayerSelection_Script;
    static int& Index() { return PlayerSelection_ScriptState::BIKEIndex; }
    static constexpr const char* kKeyPrefix = "isBIKE";
    static constexpr const char* kChange = "ChangeShirt";
    static constexpr const char* kConfirm = "Yes";
    static constexpr const char* kOtherShopsOnly[] = {"ChangeBike", "BackBike"};
    static constexpr Label kLabels[] = {{"Rider 1", "Slow", "Price  :   Free "},
                                        {"Rider 2", "Moderate", "Price:1000$ "},
                                        {"Rider 3", "Fast", "Price:3000$ "},
                                        {"Rider 4", "Faster", "Price:5000$ "}};
};

// Builds the saved purchase key: prefix "isCycle" and index 2 give "isCycle2Purchased".
std::string Key(const char* prefix, int index) { return prefix + std::to_string(index) + "Purchased"; }

// One shop screen with its showcase, labels, buttons and both pop-ups.
class ShopScene : public FrontendFixture {
protected:
    eng::SceneObject *shop = nullptr, *play = nullptr, *buy = nullptr, *success = nullptr, *failed = nullptr,
                    *modeScreen = nullptr, *showcase = nullptr, *menu = nullptr, *riderShop = nullptr,
                    *bikeShop = nullptr;
    std::vector<eng::SceneObject*> models;
    eng::Text *price = nullptr, *heading = nullptr, *score = nullptr, *info = nullptr;
    ShopScreen* script = nullptr;

    // Builds the scene around the given shop script. The shop itself is shown, so it opens during
    // the build; the two flags set how Play and Buy look before the script touches them.
    template <class Script>
    void BuildShop(int modelCount = 4, bool playShown = false, bool buyShown = true) {
        Build([this, modelCount, playShown, buyShown](eng::Scene& s) {
            // A test may build the shop a second time; without this the list would still hold
            // models of the scene before.
            models.clear();
            showcase = &Obj(s, "Showcase", false);
            for (int i = 0; i < modelCount; ++i) models.push_back(&Obj(s, "Model" + std::to_string(i), true, showcase));
            menu = &Obj(s, "MainMenu", false);
            modeScreen = &Obj(s, "ModeScreen", false);
            // Separate objects from the shop under test, so moving between the shops leaves the
            // tested one shown and able to take the next press.
            riderShop = &Obj(s, "RiderShop", false);
            bikeShop = &Obj(s, "BikeShop", false);
            price = &TextObj(s, "Price");
            heading = &TextObj(s, "Heading");
            score = &TextObj(s, "Score");
            info = &TextObj(s, "Info");
            failed = &Obj(s, "Failed", false);
            success = &Obj(s, "Success", false);
            auto& popUp = success->Attach<buyPopUP>();
            shop = &Obj(s, "Shop");
            play = &Obj(s, "Play", playShown, shop);
            buy = &Obj(s, "Buy", buyShown, shop);
            auto& shopScript = shop->Attach<Script>();
            script = &shopScript;
            shopScript.buyButton = buy;
            shopScript.playButton = play;
            shopScript.buyPopUpSuccess = success;
            shopScript.buyPopUpFailed = failed;
            shopScript.levelSelection = modeScreen;
            shopScript.BIKEMeshObjs = models;
            shopScript.selectionbikes = showcase;
            shopScript.Menu = menu;
            shopScript.BIKEPriceDisplayText = price;
            shopScript.headingText = heading;
            shopScript.totalScore = score;
            shopScript.infoText = info;
            shopScript.PlayerSelection = riderShop;
            shopScript.BikeSelection = bikeShop;
            // Both pairs of pop-up fields lead to the same showcase and shop, so either kind of
            // confirmation returns to the one shop in this scene.
            popUp.showCase = popUp.showCaseCycle = showcase;
            popUp.dogSelection = popUp.dogSelectionCycle = shop;
        });
    }
    // Calls the script by name and not through a button object, so a press also works while that
    // button, or the shop itself, is hidden.
    void Button(const std::string& name) { Press(*shop, "BtnController", name); }
    void PopUp(const std::string& name) { Press(*success, "BtnController", name); }
    // Gives the index of the one shown model, -1 if there is none and -2 if there are several. It
    // reads each model's own flag, so a hidden showcase does not matter.
    int ShownModel() const {
        int shown = -1;
        for (std::size_t i = 0; i < models.size(); ++i)
            if (models[i]->shown()) {
                if (shown != -1) return -2;  // more than one
                shown = static_cast<int>(i);
            }
        return shown;
    }
};

// What both shops do alike.

template <class Shop>
class BothShops : public ShopScene {
protected:
    void SetUp() override {
        ShopScene::SetUp();
        this->template BuildShop<typename Shop::Script>();
        Frames(1);
    }
    int& index() { return Shop::Index(); }
    // Presses Next until the index matches, wrapping if needed: from 3 to 1 in a shop of four
    // takes two presses. The index must be lower than the number of models, or the loop would not
    // end.
    void BrowseTo(int i) {
        while (index() != i) Button("Next");
    }
};
using ShopKinds = ::testing::Types<BikeShop, RiderShop>;
// Gives the typed tests readable names in place of type numbers.
class ShopNames {
public:
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, BikeShop> ? "BikeShop" : "RiderShop";
    }
};
TYPED_TEST_SUITE(BothShops, ShopKinds, ShopNames);

TYPED_TEST(BothShops, OpeningShowsTheShowcaseClearsTheGoKeysAndRunsAtFullSpeed) {
    // The set-up has already opened a shop once, so a used key and a stopped clock are put in
    // place before it is opened again.
    this->store.SetInt("GO3", 1);
    this->engine.time().setTimeScale(0.f);
    // The fixture depends on TypeParam here, so `template` is needed for the compiler to read the
    // `<` as the start of template arguments.
    this->template BuildShop<typename TypeParam::Script>();
    this->Frames(1);
    EXPECT_TRUE(this->showcase->shown());
    EXPECT_EQ(this->engine.time().timeScale(), 1.f);
    for (const char* k : {"GO1", "GO2", "GO3", "GO4", "GO5"}) {
        // The keys are written as 0, not deleted, so they must exist even on a fresh store.
        EXPECT_TRUE(this->store.HasKey(k)) << k;
        EXPECT_EQ(this->store.GetInt(k), 0) << k;
    }
    // The fixture does not set this field on the shop script; the script itself points it at its
    // own object.
    EXPECT_EQ(this->script->dogSelection, this->shop);
}

TYPED_TEST(BothShops, BrowsingWrapsAroundAndShowsEachEntrysLabelsAndModel) {
    // Next from the first entry round to it again, then Previous the other way round.
    const int forward[] = {1, 2, 3, 0};
    for (int expected : forward) {
        this->Button("Next");
        ASSERT_EQ(this->index(), expected);
        const Label& l = TypeParam::kLabels[expected];
        EXPECT_EQ(this->heading->text, l.heading);
        EXPECT_EQ(this->info->text, l.info);
        EXPECT_EQ(this->price->text, l.price);
        EXPECT_EQ(this->ShownModel(), expected);
    }
    const int backward[] = {3, 2, 1, 0};
    for (int expected : backward) {
        this->Button("Previous");
        ASSERT_EQ(this->index(), expected);
        EXPECT_EQ(this->heading->text, TypeParam::kLabels[expected].heading);
        EXPECT_EQ(this->ShownModel(), expected);
    }
    // This name does the same as Next: from entry 0, where the backward round ended, it leads to
    // 1.
    this->Button(TypeParam::kChange);
    EXPECT_EQ(this->index(), 1);
}

TYPED_TEST(BothShops, FirstBrowsingStepOnTheFreeEntryShowsPlayAndHidesBuy) {
    // One step away and back, because the bike shop leaves both buttons as the scene set them
    // until there has been a browsing step.
    this->Button("Next");
    this->Button("Previous");
    EXPECT_TRUE(this->play->shown());
    EXPECT_FALSE(this->buy->shown());
}

TYPED_TEST(BothShops, PlayOrBuyFollowsTheSavedPurchaseEveryFrame) {
    this->BrowseTo(2);
    EXPECT_TRUE(this->buy->shown());
    EXPECT_FALSE(this->play->shown());
    // Written to the store without a press or a pop-up, so the buttons can only change because the
    // shop reads the key in each frame.
    this->store.SetInt(Key(TypeParam::kKeyPrefix, 2), 1);
    this->Frames(1);
    EXPECT_TRUE(this->play->shown());
    EXPECT_FALSE(this->buy->shown());
    this->store.SetInt(Key(TypeParam::kKeyPrefix, 2), 0);
    this->Frames(1);
    EXPECT_FALSE(this->play->shown());
}

TYPED_TEST(BothShops, BalanceLabelFollowsTheSavedCoins) {
    this->store.SetInt("TotalCoins", 4321);
    this->Frames(1);
    EXPECT_EQ(this->score->text, "4321");
}

TYPED_TEST(BothShops, NoClosesThePopUpAndShowsTheShopAgainWithoutBuying) {
    this->store.SetInt("TotalCoins", 5000);
    this->BrowseTo(1);
    this->Button("Buy");
    this->PopUp("No");
    EXPECT_FALSE(this->success->shown());
    EXPECT_TRUE(this->shop->shown());
    EXPECT_TRUE(this->showcase->shown());
    EXPECT_EQ(this->store.GetInt("TotalCoins"), 5000);
    // Refusing must not leave a purchase key behind, not even one with the value 0.
    EXPECT_FALSE(this->store.HasKey(Key(TypeParam::kKeyPrefix, 1)));
}

TYPED_TEST(BothShops, BuyOnTheFreeEntryOnlyHidesTheShowcase) {
    this->store.SetInt("TotalCoins", 5000);
    // Entry 0 has nothing to buy, so neither pop-up opens even with enough coins, and the shop
    // stays on screen.
    this->Button("Buy");
    EXPECT_FALSE(this->showcase->shown());
    EXPECT_TRUE(this->shop->shown());
    EXPECT_FALSE(this->success->shown());
    EXPECT_FALSE(this->failed->shown());
}

TYPED_TEST(BothShops, PlayOpensTheModeScreenOneSecondAfterThePress) {
    // The press runs a frame of its own, so 28 more make 29. The 30th, at 30 frames a second,
    // completes the second.
    this->Button("Play");
    this->Frames(28);  // 29 frames since the press: just under a second
    EXPECT_FALSE(this->modeScreen->shown());
    EXPECT_TRUE(this->shop->shown());
    this->Frames(1);
    EXPECT_TRUE(this->modeScreen->shown());
    EXPECT_FALSE(this->shop->shown());
    EXPECT_FALSE(this->showcase->shown());
}

TYPED_TEST(BothShops, BackReturnsToTheMainMenu) {
    this->Button("Back");
    EXPECT_TRUE(this->menu->shown());
    EXPECT_FALSE(this->shop->shown());
    EXPECT_FALSE(this->showcase->shown());
}

TYPED_TEST(BothShops, NamesOutsideItsTableDoNothing) {
    std::vector<std::string> names = {"", "next", "NEXT", "Buy ", "Yes"};
    for (const char* n : TypeParam::kOtherShopsOnly) names.emplace_back(n);
    for (const auto& n : names) {
        this->Button(n);
        // More than the one-second delay of Play, so a name wrongly taken for it would have opened
        // the mode screen by now.
        this->Frames(31);
        EXPECT_EQ(this->index(), 0) << n;
        EXPECT_TRUE(this->shop->shown()) << n;
        EXPECT_TRUE(this->showcase->shown()) << n;
        EXPECT_FALSE(this->bikeShop->shown()) << n;
        EXPECT_FALSE(this->riderShop->shown()) << n;
        EXPECT_FALSE(this->modeScreen->shown()) << n;
    }
    this->PopUp("Maybe");
    EXPECT_FALSE(this->store.HasKey(Key(TypeParam::kKeyPrefix, 0)));
}

TYPED_TEST(BothShops, TheChosenEntrySurvivesLeavingAndReopeningTheShop) {
    // Marks the last entry as bought, so that Play must be shown when the shop comes back on it.
    this->store.SetInt(Key(TypeParam::kKeyPrefix, 3), 1);
    this->BrowseTo(3);
    this->Button("Back");
    // The same object is shown again without a new build, as happens when a player returns from
    // the main menu.
    this->shop->SetShown(true);
    this->Frames(1);
    EXPECT_EQ(this->index(), 3);
    EXPECT_EQ(this->ShownModel(), 3);
    EXPECT_TRUE(this->play->shown());
}

// A fifth model: priced, but without labels.

template <class Shop>
class FiveModelShop : public BothShops<Shop> {
protected:
    void SetUp() override {
        // Goes straight to ShopScene and skips the set-up of BothShops, which would build a shop
        // of four models first.
        ShopScene::SetUp();
        this->template BuildShop<typename Shop::Script>(5);
        this->Frames(1);
    }
};
TYPED_TEST_SUITE(FiveModelShop, ShopKinds, ShopNames);

TYPED_TEST(FiveModelShop, OneCoinShortIsRefusedAndExactlyThePriceBuys) {
    struct Case {
        int index;
        int price;
    };
    for (const Case c : {Case{1, 1000}, Case{2, 3000}, Case{3, 5000}, Case{4, 10000}}) {
        SCOPED_TRACE(testing::Message() << "entry " << c.index);
        this->BrowseTo(c.index);
        // One coin below the price, such as 999 for 1000, and later the exact price: together they
        // fix the comparison as "at least the price".
        this->store.SetInt("TotalCoins", c.price - 1);
        this->Button("Buy");
        EXPECT_TRUE(this->failed->shown());
        EXPECT_FALSE(this->success->shown());
        EXPECT_FALSE(this->shop->shown());
        EXPECT_FALSE(this->showcase->shown());
        EXPECT_EQ(this->store.GetInt("TotalCoins"), c.price - 1);
        EXPECT_FALSE(this->store.HasKey(Key(TypeParam::kKeyPrefix, c.index)));
        // The shop is hidden at this point, yet its script still has to take the press that closes
        // the pop-up.
        this->Button("buyBack");
        EXPECT_FALSE(this->failed->shown());
        EXPECT_TRUE(this->shop->shown());
        EXPECT_TRUE(this->showcase->shown());

        this->store.SetInt("TotalCoins", c.price);
        this->Button("Buy");
        ASSERT_TRUE(this->success->shown());
        EXPECT_FALSE(this->failed->shown());
        // The price reaches the pop-up through this static value, so it must be set by the time
        // the pop-up is shown.
        EXPECT_EQ(buyPopUPState::BIKECost, c.price);
        EXPECT_EQ(this->store.GetInt("TotalCoins"), c.price);  // taken only on confirmation
        this->PopUp(TypeParam::kConfirm);
        EXPECT_EQ(this->store.GetInt(Key(TypeParam::kKeyPrefix, c.index)), 1);
        EXPECT_EQ(this->store.GetInt("TotalCoins"), 0);
        EXPECT_FALSE(this->success->shown());
        EXPECT_TRUE(this->shop->shown());
        EXPECT_TRUE(this->showcase->shown());
        // The confirmation saves the purchase; Play and Buy follow when the shop reads the key in
        // its next frame.
        this->Frames(1);
        EXPECT_TRUE(this->play->shown());
        EXPECT_FALSE(this->buy->shown());
    }
}

TYPED_TEST(FiveModelShop, TheFifthEntryKeepsTheLabelsBeforeIt) {
    // Browsing passes entry 3 on its way. There are labels for four entries, so at index 4 the
    // texts of entry 3 stay, while the index still counts the fifth model.
    this->BrowseTo(4);
    EXPECT_EQ(this->heading->text, TypeParam::kLabels[3].heading);
    EXPECT_EQ(this->price->text, TypeParam::kLabels[3].price);
    this->Button("Next");
    EXPECT_EQ(this->index(), 0);
}

TEST_F(ShopScene, TooFewModelsAreReportedAndBrowsingStaysSafe) {
    BuildShop<BikeSelectionScript>(2);
    Frames(1);
    EXPECT_TRUE(Logged("BikeSelectionScript on \"Shop\": BIKEMeshObjs holds 2 models, the shop needs at least 4"));
    // Wrapping follows the number of models and not the four labels: with two models Next goes 0,
    // 1, 0, and Previous leads from 0 to 1.
    Button("Next");
    Button("Next");
    EXPECT_EQ(BikeSelectionScriptState::BycycleIndex, 0);
    Button("Previous");
    EXPECT_EQ(BikeSelectionScriptState::BycycleIndex, 1);
    Frames(1);
    EXPECT_EQ(ShownModel(), 1);
}

// What only the bike shop does.

TEST_F(ShopScene, BikeShopOnAFreshInstallLeavesTheButtonsAsTheSceneSetThem) {
    BuildShop<BikeSelectionScript>(4, /*playShown=*/false, /*buyShown=*/true);
    // Three frames and not one, to show that the frame step leaves the buttons alone too while
    // nothing has been saved or browsed.
    Frames(3);
    EXPECT_FALSE(play->shown());
    EXPECT_TRUE(buy->shown());
    EXPECT_EQ(ShownModel(), 0);
}

TEST_F(ShopScene, BikeShopLogsThePurchaseIndexAndGoesBackToTheRiderShop) {
    BuildShop<BikeSelectionScript>();
    Frames(1);
    Button("Next");
    Button("Buy");
    // The index is logged although the purchase is refused: the store holds no coins and entry 1
    // costs 1000. That is why buyBack follows.
    EXPECT_TRUE(Logged("purchaseDog Index:1"));
    Button("buyBack");

    Button("BackBike");
    EXPECT_TRUE(riderShop->shown());
    EXPECT_FALSE(bikeShop->shown());
    EXPECT_FALSE(showcase->shown());
    Button("PlayToBike");
    EXPECT_TRUE(bikeShop->shown());
    EXPECT_FALSE(riderShop->shown());
}

// What only the rider shop does.

TEST_F(ShopScene, RiderShopOnRiderZeroHidesPlayAndShowsItAgainOnTheScheduledCall) {
    // Both starting states of Play are tried, so the hiding and the later showing are proved to be
    // the script's work.
    for (const bool playBefore : {true, false}) {
        PlayerSelection_ScriptState::BIKEIndex = 0;
        BuildShop<PlayerSelection_Script>(4, playBefore, /*buyShown=*/true);
        EXPECT_FALSE(play->shown()) << playBefore;
        Frames(1);
        EXPECT_TRUE(play->shown()) << playBefore;
        EXPECT_TRUE(buy->shown()) << playBefore;  // untouched
    }
}

TEST_F(ShopScene, RiderShopOnAnUnownedRiderShowsBuyAndUndoesTheScheduledPlay) {
    PlayerSelection_ScriptState::BIKEIndex = 2;
    // The buttons start the wrong way round for a rider not yet bought, so the script has to
    // change both while opening.
    BuildShop<PlayerSelection_Script>(4, true, false);
    EXPECT_TRUE(buy->shown());
    EXPECT_FALSE(play->shown());
    Frames(1);  // the scheduled show runs after the frame's own step...
    EXPECT_TRUE(play->shown());
    Frames(1);  // ...and the next frame hides it again
    EXPECT_FALSE(play->shown());
    EXPECT_TRUE(buy->shown());
}

TEST_F(ShopScene, RiderBoughtWithExactlyFiveThousandIsLoggedWithItsIndex) {
    BuildShop<PlayerSelection_Script>();
    Frames(1);
    store.SetInt("TotalCoins", 5000);
    // Previous wraps from entry 0 to the last one, index 3, whose price of 5000 equals the
    // balance.
    Button("Previous");
    ASSERT_EQ(PlayerSelection_ScriptState::BIKEIndex, 3);
    Button("Buy");
    EXPECT_FALSE(Logged("purchaseDog Index:3"));
    PopUp("Yes");
    EXPECT_EQ(store.GetInt("isBIKE3Purchased"), 1);
    EXPECT_EQ(store.GetInt("TotalCoins"), 0);
    EXPECT_TRUE(Logged("Yes :3"));
}

TEST_F(ShopScene, RiderConfirmationTakesTheRidersPriceNotTheBikes) {
    BuildShop<PlayerSelection_Script>();
    Frames(1);
    store.SetInt("TotalCoins", 5000);
    // The bike index points at an entry for 5000 while the rider costs 1000. 5000 - 1000 leaves
    // 4000; taking the bike's price would leave 0.
    BikeSelectionScriptState::BycycleIndex = 3;
    Button("Next");
    Button("Buy");
    PopUp("Yes");
    EXPECT_EQ(store.GetInt("TotalCoins"), 4000);
    EXPECT_EQ(store.GetInt("isBIKE1Purchased"), 1);
    EXPECT_FALSE(store.HasKey("isCycle3Purchased"));
    EXPECT_FALSE(store.HasKey("isCycle1Purchased"));
}

TEST_F(FrontendFixture, RiderShopsPlayToBikeHidesItsShowcaseAndTheBikeShopShowsItAgain) {
    eng::SceneObject *riders = nullptr, *bikes = nullptr, *showcase = nullptr;
    Build([&](eng::Scene& s) {
        showcase = &Obj(s, "Showcase");
        riders = &Obj(s, "RiderShop");
        bikes = &Obj(s, "BikeShop", false);
        auto& r = riders->Attach<PlayerSelection_Script>();
        auto& b = bikes->Attach<BikeSelectionScript>();
        // The list needs one element type, so both scripts are cast to their common base, which
        // holds the three fields set here.
        for (ShopScreen* shop : {static_cast<ShopScreen*>(&r), static_cast<ShopScreen*>(&b)}) {
            shop->selectionbikes = showcase;
            shop->PlayerSelection = riders;
            shop->BikeSelection = bikes;
        }
    });
    Frames(1);
    Press(*riders, "BtnController", "PlayToBike");
    EXPECT_TRUE(bikes->shown());
    EXPECT_FALSE(riders->shown());
    EXPECT_TRUE(showcase->shown());  // hidden by the rider shop, shown again as the bike shop opens

    // Without a bike shop component on the way, the showcase stays hidden.
    bikes->SetShown(false);
    // With its component disabled the bike shop's object still opens, but nothing shows the
    // showcase again. This makes the rider shop's hiding visible, which the first half could not
    // show.
    bikes->Find<BikeSelectionScript>()->setEnabled(false);
    riders->SetShown(true);
    Press(*riders, "BtnController", "PlayToBike");
    EXPECT_TRUE(bikes->shown());
    EXPECT_FALSE(showcase->shown());
}

}  // namespace
