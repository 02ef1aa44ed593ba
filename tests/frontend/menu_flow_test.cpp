// The menu scene as a scene file places it, driven through its buttons: proves that every setting and handler
// the file names is registered under that name, and that the screens hand over to each other.
#include <filesystem>

#include "frontend/LevelSelection_Script.h"
#include "frontend/PlayerSelection_Script.h"
#include "platform/scene/ObjectPath.h"
#include "platform/scene/SceneLoader.h"
#include "tests/frontend/FrontendFixture.h"

using testing_support::AdRecorder;
using testing_support::kInterstitial;
using frontend_test::FrontendFixture;

namespace {

// Reads Menu.json once per test and builds the menu scene from it, so a test presses the buttons
// the file describes instead of calling the scripts directly.
class MenuFlow : public FrontendFixture {
protected:
    // Kept as a member because the scene builder reads it through `this`, also when the menu scene
    // is built again later.
    eng::SceneFile file;
    void SetUp() override {
        FrontendFixture::SetUp();
        file = eng::ReadSceneFile(std::filesystem::path(CADENCE_FRONTEND_FIXTURES) / "Menu.json");
        engine.SetBuildList({"Menu", "GamePlay"});
        engine.RegisterScene("GamePlay", [](eng::Scene& s) { s.CreateObject("Track"); });
        Build([this](eng::Scene& s) {
            // Each problem met while building becomes a test failure with its text, but building
            // goes on, so one run lists them together.
            for (const auto& p : eng::BuildSceneObjects(file, s, {})) ADD_FAILURE() << p.Text();
        }, "Menu");
        // One frame lets the components start; the zero in the coin label and the visible fade
        // overlay depend on it.
        Frames(1);
    }
    // Finds hidden objects as well, which is what lets Shown answer false instead of failing. Two
    // matches fail the test but the first is still returned; no match makes at(0) throw.
    eng::SceneObject& At(const std::string& path) {
        std::vector<eng::SceneObject*> found;
        eng::MatchObjectPath(engine.scene(), path, false, found);
        EXPECT_EQ(found.size(), 1u) << path;
        return *found.at(0);
    }
    bool Shown(const std::string& path) { return At(path).shownInTree(); }
    std::string TextOf(const std::string& path) { return At(path).Find<eng::Text>()->text; }
    // A press on the button at `path`, as the UI delivers it; a button that is not pressable takes none.
    void Click(const std::string& path) {
        auto* button = At(path).Find<eng::Button>();
        // A failed ASSERT returns from Click alone. The test body goes on, so later failures may
        // just follow from this one.
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(At(path).shownInTree()) << path << " is not shown";
        // `interactable` is read inside the input phase, when the press lands, so a change made
        // earlier in that frame's input still counts.
        PressDuringFrame([button] {
            if (button->interactable) button->Click();
        });
    }
};

TEST_F(MenuFlow, FromTheMainMenuThroughBothShopsToATournamentRound) {
    EXPECT_EQ(TextOf("MainMenu/Coins"), "0");
    EXPECT_TRUE(Shown("Fade"));
    // 1500 coins pay for one entry at 1000 but not for a second: the rider leaves 500, so the bike
    // bought later is refused.
    store.SetInt("TotalCoins", 1500);

    Click("MainMenu/Play");
    EXPECT_TRUE(Shown("RiderShop"));
    EXPECT_FALSE(Shown("MainMenu"));
    EXPECT_TRUE(Shown("Showcase/Rider0"));
    EXPECT_FALSE(Shown("RiderShop/Play"));  // opening hides Play until the next pass of scheduled calls
    Frames(1);
    EXPECT_TRUE(Shown("RiderShop/Play"));

    Click("RiderShop/Next");
    EXPECT_EQ(TextOf("RiderShop/Heading"), "Rider 2");
    EXPECT_EQ(TextOf("RiderShop/Score"), "1500");
    Click("RiderShop/Buy");
    EXPECT_TRUE(Shown("SuccessPopUp"));
    Click("SuccessPopUp/Yes");
    EXPECT_EQ(store.GetInt("isBIKE1Purchased"), 1);
    EXPECT_EQ(store.GetInt("TotalCoins"), 500);
    EXPECT_TRUE(Shown("RiderShop"));
    Frames(1);
    EXPECT_TRUE(Shown("RiderShop/Play"));

    Click("RiderShop/PlayToBike");
    EXPECT_TRUE(Shown("BikeShop"));
    EXPECT_TRUE(Shown("Showcase"));
    Click("BikeShop/Next");
    Click("BikeShop/Buy");
    EXPECT_TRUE(Shown("FailedPopUp"));
    EXPECT_FALSE(Shown("BikeShop"));
    EXPECT_EQ(store.GetInt("TotalCoins"), 500);
    Click("FailedPopUp/buyBackBike");
    EXPECT_FALSE(Shown("FailedPopUp"));
    EXPECT_TRUE(Shown("BikeShop"));
    EXPECT_TRUE(Shown("Showcase"));
    // Back on the free first bike Play is shown, and Click needs that before it presses.
    Click("BikeShop/Previous");
    Click("BikeShop/Play");
    // The shop opens the mode screen one second after the press, so a check right after the click
    // would come too early.
    Seconds(1);
    EXPECT_TRUE(Shown("ModeScreen"));
    EXPECT_FALSE(Shown("BikeShop"));
    EXPECT_EQ(store.GetInt("GO2"), 1);  // rider 1 chosen

    Click("ModeScreen/SelectMode/Tournament");
    EXPECT_TRUE(Shown("Tourni"));
    EXPECT_EQ(store.GetInt("round"), 1);
    Click("Tourni/Round2");  // not reached yet: no effect
    EXPECT_EQ(store.GetInt("round"), 1);
    EXPECT_FALSE(Shown("Loading"));
    Click("Tourni/Round1");
    EXPECT_TRUE(Shown("Loading"));
    EXPECT_EQ(LevelSelection_ScriptState::modeSelection, std::optional<std::string>("Tournament"));

    // The loading screen waits two seconds of game time before it asks for the scene; the three
    // frames further down give the load time to finish.
    Seconds(2);
    EXPECT_EQ(AdRecorder::Count(kInterstitial), 1);
    Frames(3);
    EXPECT_EQ(engine.scene().name(), "GamePlay");
}

TEST_F(MenuFlow, SmallComponentsActThroughTheirButtons) {
    Click("Pictures/Swap");
    EXPECT_EQ(At("Pictures/Reduced").transform.localScale(), eng::Vec3(1.f));
    EXPECT_EQ(At("Pictures/Original").transform.localScale(), eng::Vec3(0.75f));
    EXPECT_TRUE(At("Pictures").Find<eng::Animator>()->Flag("SecondAnim"));

    // The buttons are shown by hand because Click refuses a target that is hidden in the tree.
    At("SceneButtons").SetShown(true);
    Click("SceneButtons/Scen2");
    // The test stops once the loading screen is up. GamePlay1 is not registered here, so waiting
    // out the two seconds would not lead into a race.
    EXPECT_EQ(LevelSelection_ScriptState::loadedLevelName, std::optional<std::string>("GamePlay1"));
    EXPECT_TRUE(Shown("Loading"));
}

}  // namespace
