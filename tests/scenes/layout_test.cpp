// Every screen of the shipped game that a player (or the automation) can reach, laid out at a desktop window's and
// a phone's size: no button or text under a banner strip, under another element, or off the screen.
#include <gtest/gtest.h>

#include "apps/game/GameSetup.h"
#include "apps/commands/HeadlessHost.h"
#include "game_state/SharedState.h"
#include "platform/scene/ObjectPath.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "tests/support/LayoutExpect.h"

namespace {

cadence::GameOptions Options() {
    cadence::GameOptions o;
    o.assetsDir = CADENCE_ASSETS_DIR;
    o.dataDir.clear();
    return o;
}

class ShippedLayout : public ::testing::Test {
protected:
    ShippedLayout() : game(Options()), host(game.engine(), game.ads()) {
        game_state::ResetSharedState();
        cmd::FillNothing(game.ads());
        host.RunFrame();
        host.RunFrame();
    }
    ~ShippedLayout() override { game_state::ResetSharedState(); }

    eng::SceneObject& At(const std::string& path) {
        std::vector<eng::SceneObject*> found;
        eng::MatchObjectPath(game.engine().scene(), path, false, found);
        if (found.size() != 1) throw std::runtime_error(path + " matches " + std::to_string(found.size()) + " objects");
        return *found[0];
    }
    // A press at the centre of the button, as a player's; it must reach that button.
    void Click(const std::string& path) {
        eng::SceneObject& o = At(path);
        ASSERT_TRUE(o.shownInTree()) << path;
        const eng::Vec2 at = o.Find<eng::UIRect>()->ScreenRect().Center();
        auto* hit = eng::UiSystem::ButtonAt(game.engine().scene(), at);
        ASSERT_EQ(hit, o.Find<eng::Button>()) << path << " reaches " << (hit ? hit->object().Path() : "nothing");
        host.PointerDown(at);
        host.RunFrame();
        host.PointerUp();
    }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 30 + 0.5); ++i) host.RunFrame();
    }
    void Until(const std::string& path, double within = 10) {
        for (int i = 0; i < static_cast<int>(within * 30) && !At(path).shownInTree(); ++i) host.RunFrame();
        ASSERT_TRUE(At(path).shownInTree()) << path << " not shown within " << within << " s";
    }
    void Check(const std::string& screen) {
        testing_support::ExpectCleanLayout(game.engine(), [this] { host.RunFrame(); }, screen);
    }

    cadence::GameSetup game;
    cmd::HeadlessHost host;
};

TEST_F(ShippedLayout, MenusAndPopUps) {
    Check("main menu");
    At("MainMenu/RateUs").SetShown(true);  // comes up on the menu's fourth showing
    Check("rating prompt");
    Click("RateUs/Later");
    Click("ControlOpen");
    Check("control chooser");
    Click("ControlPanel/tilt");

    for (const char* shop : {"PlayerSelection", "BikeSelection"}) {
        SCOPED_TRACE(shop);
        if (std::string(shop) == "PlayerSelection") Click("MainMenu/Play");
        else Click("PlayerSelection/PlayToBike");
        Seconds(0.1);
        Check(std::string(shop) + " shop");
        Click(std::string(shop) + "/Next");  // a model not bought yet: its price and Buy
        Check(std::string(shop) + " shop, a model to buy");
        const std::string popUp = std::string(shop) == "PlayerSelection" ? "Rider" : "Bike";
        game.store().SetInt("TotalCoins", 0);
        Click(std::string(shop) + "/Buy");
        Check(popUp + " purchase failed");
        Click(popUp + "BuyFailed/buyBack");
        Seconds(0.1);  // the shop's Play comes back for one pass of scheduled calls when the shop is shown again
        game.store().SetInt("TotalCoins", 100000);
        Click(std::string(shop) + "/Buy");
        Check(popUp + " purchase pop-up");
        Click(popUp + "BuyPopUp/No");
        Click(std::string(shop) + "/Previous");
        Seconds(0.1);
    }
    Click("BikeSelection/Play");
    Seconds(1.1);
    Check("mode screen");
    Click("Tournament");
    Check("round screen");
    Click("Round1");
    Check("loading screen");
}

TEST_F(ShippedLayout, RaceScreens) {
    for (const char* track : {"GamePlay", "GamePlay1"}) {
        SCOPED_TRACE(track);
        for (int control : {0, 1}) {  // tilt, then swipe with the pedal button
            game_state::ResetSharedState();
            LevelSelection_ScriptState::modeSelection = "QuickRace";
            game.store().SetInt("tilt", control);
            game.store().SetInt("gesture", 3);
            game.engine().LoadScene(track);
            Seconds(2.5);
            Check("countdown");
            Until("GamePlayPanel/Hud");
            Check(control ? "race, swipe control" : "race, tilt control");
        }
        Click("GamePlayPanel/Pause");  // during " GO!! ", which stays up while paused
        Check("pause");
        Click("PausePanel/Resume");
        Seconds(1);
        GuiControllerState::gameOver = true;
        Seconds(0.1);
        Check("game over");
        GuiControllerState::gameOver = false;
        GuiControllerState::missionComplete = true;
        Until("MissionCompletePanel", 1);
        At("MissionCompletePanel/winText").SetShown(true);  // a won final
        Check("race won");
        Click("MissionCompletePanel/Next");
        Check("race loading screen");
    }
}

}  // namespace

namespace {

// The moments the presentation adds to the screens: the shop's card with its badges or its shortfall, the note
// of the control chosen, a "Time Over!" banner over the race, the race-won panel once its balance has counted up.
TEST_F(ShippedLayout, PresentationMoments) {
    Click("ControlOpen");
    Click("ControlPanel/swap");
    ASSERT_TRUE(At("MainMenu/ControlNote").shownInTree());
    Check("main menu, control chosen");
    Click("ControlOpen");
    Click("ControlPanel/ControlCancel");
    EXPECT_FALSE(At("ControlPanel").shownInTree());
    EXPECT_EQ(game.store().GetInt("tilt"), 1) << "cancel chooses nothing";

    Click("MainMenu/Play");
    Seconds(0.1);
    ASSERT_TRUE(At("PlayerSelection/OwnedBadge").shownInTree());
    Check("rider shop, the model owned");
    Click("PlayerSelection/Next");
    Seconds(0.1);
    ASSERT_TRUE(At("PlayerSelection/Shortfall").shownInTree());
    Check("rider shop, too few coins");

    game_state::ResetSharedState();
    LevelSelection_ScriptState::modeSelection = "QuickRace";
    game.store().SetInt("gesture", 3);
    game.engine().LoadScene("GamePlay");
    Until("GamePlayPanel/Hud");
    Seconds(1);
    GuiControllerState::strGameOverReason = "Time Over!";
    Seconds(0.1);
    ASSERT_TRUE(At("Canvas/FinishBanner").shownInTree());
    Check("race, time over");
    GuiControllerState::strGameOverReason.reset();

    game_state::ResetSharedState();
    LevelSelection_ScriptState::modeSelection = "QuickRace";
    game.engine().LoadScene("GamePlay");
    Until("GamePlayPanel/Hud");
    GuiControllerState::missionComplete = true;
    Seconds(0.2);
    ASSERT_TRUE(At("Canvas/FinishBanner").shownInTree());
    Check("race, the finish banner");
    Until("MissionCompletePanel", 1);
    Seconds(2);
    EXPECT_FALSE(At("Canvas/FinishBanner").shownInTree()) << "the banner gives way to the panel";
    Check("race won, counted up");
}

}  // namespace
