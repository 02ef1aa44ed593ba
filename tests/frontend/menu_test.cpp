/*
 * Exercises the loading screen, the main menu, the rating prompt, the fade overlay and the
 * swapping pictures, each in a small scene built in code. The fixtures keep raw pointers that the
 * scene builder fills in, so these are good only until the next scene load. Input goes in as a
 * method called by name or as a released key, and results are read from shown flags, label texts,
 * the store, the platform record and the log. The chosen scene name and the prompt's counter live
 * in static state that outlasts a scene, and the tests count on both being unset at their start.
 */
#include <optional>

#include "frontend/ChangeSizePic.h"
#include "frontend/LevelSelection_Script.h"
#include "frontend/Loading.h"
#include "frontend/MainMenu_Script.h"
#include "frontend/PanelFadeOut.h"
#include "frontend/RateUs_Script.h"
#include "tests/frontend/FrontendFixture.h"

using testing_support::AdRecorder;
using testing_support::kInterstitial;
using frontend_test::FrontendFixture;

namespace {

// The loading screen.

struct LoadingCase {
    // Becomes the test name suffix, so it may hold just letters, digits and underscores, as
    // GoogleTest demands.
    const char* what;
    bool withAddCall;
    int interstitials;
};

class LoadingScreen : public FrontendFixture {
protected:
    // Filled in by the builder, so a reload of the menu scene points it at the new object.
    eng::SceneObject* loading = nullptr;
    void BuildMenu(bool withAddCall) {
        engine.RegisterScene("GamePlay", [](eng::Scene& s) { s.CreateObject("Track"); });
        Build([this, withAddCall](eng::Scene& s) {
            if (withAddCall) AddCall(s);
            // Starts hidden so that the wait begins when a test shows it, not when the scene is
            // built.
            loading = &Obj(s, "Loading", false);
            loading->Attach<Loading>();
        }, "Menu");
    }
    // Frames from showing the loading object until the load is asked for; -1 if it never is.
    int FramesUntilLoadRequested(int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            // The frame runs before the check, so the result includes the frame that asked for the
            // load: a request made in the first frame gives 1.
            engine.Frame();
            if (engine.pendingLoad()) return frame;
        }
        return -1;
    }
};

// Adds the parameter to a fixture that stays usable without one, so the plain TEST_F cases below
// can share BuildMenu and the frame counter.
class LoadingScreenAds : public LoadingScreen, public ::testing::WithParamInterface<LoadingCase> {};

TEST_P(LoadingScreenAds, AsksForAnInterstitialAndLoadsTheChosenSceneTwoSecondsLater) {
    BuildMenu(GetParam().withAddCall);
    LevelSelection_ScriptState::loadedLevelName = "GamePlay";
    Frames(10);  // nothing happens while the loading object is hidden
    EXPECT_EQ(engine.pendingLoad(), nullptr);
    loading->SetShown(true);
    // It starts at the top of the next frame; 60 frames are 2 s of game time.
    EXPECT_EQ(FramesUntilLoadRequested(120), 60);
    EXPECT_EQ(AdRecorder::Count(kInterstitial), GetParam().interstitials);
    // FramesUntilLoadRequested stops while the load is still pending; a few more frames let it
    // take place.
    Frames(5);
    EXPECT_EQ(engine.scene().name(), "GamePlay");
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAdManager, LoadingScreenAds,
                         ::testing::Values(LoadingCase{"AdManagerPresent", true, 1},
                                           LoadingCase{"NoAdManager", false, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(LoadingScreen, WaitsInGameTimeSoAPausedGameDoesNotLeave) {
    BuildMenu(true);
    LevelSelection_ScriptState::loadedLevelName = "GamePlay";
    loading->SetShown(true);
    engine.time().setTimeScale(0.f);
    // At 30 frames a second this is more than six seconds, well past the two-second wait, yet none
    // of it counts at time scale 0.
    Frames(200);
    EXPECT_EQ(engine.pendingLoad(), nullptr);
    engine.time().setTimeScale(1.f);
    // Checks just that the load comes within four seconds after the pause, not the exact frame.
    EXPECT_GT(FramesUntilLoadRequested(120), 0);
}

TEST_F(LoadingScreen, WithoutAChosenSceneOrWithAnUnknownOneItStaysAndSaysWhy) {
    BuildMenu(true);
    loading->SetShown(true);
    Seconds(3);
    EXPECT_EQ(engine.scene().name(), "Menu");
    EXPECT_TRUE(Logged("Loading on \"Loading\": no scene chosen to load"));

    // No scene is registered under this name, so the wait ends in the second message instead of a
    // load.
    LevelSelection_ScriptState::loadedLevelName = "GamePlay7";
    // The reload gives a new loading object with a component that has not run yet. `loading` must
    // point to that one before it is shown, or the second wait would never start.
    engine.LoadScene("Menu");
    loading->SetShown(true);
    Seconds(3);
    EXPECT_EQ(engine.scene().name(), "Menu");
    EXPECT_TRUE(Logged("Loading on \"Loading\": no scene named \"GamePlay7\""));
}

// The main menu.

class MainMenu : public FrontendFixture {
protected:
    eng::SceneObject *menu = nullptr, *panel = nullptr, *shop = nullptr, *showcase = nullptr;
    eng::Text* coins = nullptr;
    MainMenu_Script* script = nullptr;
    void SetUp() override {
        FrontendFixture::SetUp();
        engine.SetBuildList({"Menu"});
        Build([&](eng::Scene& s) {
            panel = &Obj(s, "MenuPanel");
            shop = &Obj(s, "RiderShop", false);
            showcase = &Obj(s, "Showcase", false);
            // The dash is a text the script does not write, so a "0" seen later must come from the
            // script.
            coins = &TextObj(s, "Coins", "-");
            menu = &Obj(s, "MainMenu");
            script = &menu->Attach<MainMenu_Script>();
            // Despite its name, this field takes the rider shop: it is the screen that Play opens.
            script->Bi_CycleSelection = shop;
            script->Menu = panel;
            script->selectionbikes = showcase;
            script->CoinsText = coins;
        }, "Menu");
    }
};

TEST_F(MainMenu, FreshInstallShowsZeroCoinsLeavesTheBalanceKeyAndKeepsTheScreenAwake) {
    // Checked before the first frame: building the scene must not write the balance, and the key
    // appears once the script has started.
    EXPECT_FALSE(store.HasKey("TotalCoins"));
    Frames(1);
    EXPECT_EQ(coins->text, "0");
    EXPECT_TRUE(store.HasKey("TotalCoins"));
    EXPECT_EQ(store.GetInt("TotalCoins"), 0);
    EXPECT_EQ(engine.screen().sleepTimeout, -1);
}

TEST_F(MainMenu, BalanceIsShownEveryFrameAndLeftUnchangedAtStart) {
    store.SetInt("TotalCoins", 1234);
    Frames(1);
    EXPECT_EQ(coins->text, "1234");
    EXPECT_EQ(store.GetInt("TotalCoins"), 1234);
    // Written straight to the store with no call to the script, so the label can only follow by
    // reading the balance again in the next frame.
    store.SetInt("TotalCoins", 7);
    Frames(1);
    EXPECT_EQ(coins->text, "7");
}

TEST_F(MainMenu, ReleasingTheBackKeyQuits) {
    // Two frames without the key show that the menu does not quit by itself; it is the release
    // that counts, not the press.
    Frames(2);
    EXPECT_FALSE(engine.platform().quitRequested);
    engine.input().ReleaseKey(eng::Key::Escape);
    Frames(1);
    EXPECT_TRUE(engine.platform().quitRequested);
}

TEST_F(MainMenu, PlayOpensTheShopOnTheNextPassOfScheduledCallsNotDuringThePress) {
    Frames(1);
    // Called directly and not through Press, because Press runs a whole frame. The scheduled calls
    // would run in it, and the moment between press and opening could not be seen.
    menu->CallByName("BtnController", "Play");
    EXPECT_FALSE(shop->shown());
    EXPECT_TRUE(panel->shown());
    Frames(1);
    EXPECT_TRUE(shop->shown());
    EXPECT_TRUE(showcase->shown());
    EXPECT_FALSE(panel->shown());
    EXPECT_FALSE(menu->shown());
}

TEST_F(MainMenu, UnknownOrMissingButtonNamesDoNothing) {
    Frames(1);
    // Names are compared exactly: wrong case, a trailing space or an empty name must not match
    // "Play".
    for (const char* name : {"", "play", "PLAY", "Quit", "Play "}) {
        Press(*menu, "BtnController", name);
        // Play acts through a scheduled call, so an extra frame is needed before its absence
        // proves anything.
        Frames(1);
        EXPECT_FALSE(shop->shown()) << name;
        EXPECT_TRUE(menu->shown()) << name;
    }
    Press(*menu, "BtnController");  // no argument at all
    EXPECT_EQ(engine.scene().name(), "Menu");
    EXPECT_TRUE(engine.platform().openedLinks.empty());
}

TEST_F(MainMenu, BackReloadsTheCurrentScene) {
    int loads = 0;
    // Hooked up after the first build, so the counter sees just the reload caused by Back.
    engine.OnSceneLoaded([&](eng::Scene& s) {
        ++loads;
        EXPECT_EQ(s.name(), "Menu");
    });
    Frames(1);
    Press(*menu, "BtnController", "Back");
    EXPECT_EQ(loads, 1);
    // Looked up by name because `menu` belonged to the scene that has been replaced.
    ASSERT_NE(engine.Find("MainMenu"), nullptr);
}

TEST_F(MainMenu, RateAndMoreOpenTheTwoStorePagesFromTheSettings) {
    engine.SetSettings({{"links", {{"game", "https://play.example.com/store/apps/details?id=cadence"},
                                   {"developer", "https://play.example.com/store/apps/dev?id=42"}}}});
    Frames(1);
    Press(*menu, "BtnController", "Rate");
    Press(*menu, "BtnController", "More");
    // Comparing the whole list also checks the order and that each press opened exactly one page.
    EXPECT_EQ(engine.platform().openedLinks,
              (std::vector<std::string>{"https://play.example.com/store/apps/details?id=cadence",
                                        "https://play.example.com/store/apps/dev?id=42"}));
}

// The rating prompt.

class RatingPrompt : public FrontendFixture {
protected:
    eng::SceneObject *host = nullptr, *prompt = nullptr;
    void BuildScene() {
        Build([&](eng::Scene& s) {
            // The panel starts shown and its host hidden. Building therefore counts no enabling,
            // and a false from Enable means that the script hid the panel.
            prompt = &Obj(s, "RateUsPanel");
            host = &Obj(s, "RateUs", false);
            host->Attach<RateUs_Script>().gos_RateUs = prompt;
        });
    }
    void SetUp() override {
        FrontendFixture::SetUp();
        BuildScene();
    }
    // Shows the prompt's object once more; true if the prompt panel came up.
    bool Enable() {
        // Hiding first makes the next line a real change from hidden to shown, so each call counts
        // as one enabling. No frame is run: the script reacts within SetShown.
        host->SetShown(false);
        host->SetShown(true);
        return prompt->shown();
    }
};

TEST_F(RatingPrompt, ShowsOnTheFourthSeventhAndTenthEnablingOnly) {
    // The first showing is at 4 and then at each third enabling after it: 4, 7, 10. The counter is
    // not reset on a showing, so it ends at 10.
    const bool expected[] = {false, false, false, true, false, false, true, false, false, true};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Enable(), expected[i]) << "enabling " << i + 1;
    EXPECT_EQ(RateUs_ScriptState::counterRate, 10);
}

TEST_F(RatingPrompt, CountsAcrossSceneLoadsWithinOneRun) {
    Enable();
    Enable();
    // Two enablings lie before this load and two after it. With a count per scene the last one
    // would be the second, not the fourth, and the panel would stay hidden.
    BuildScene();  // a scene load: the count goes on
    EXPECT_FALSE(Enable());
    EXPECT_TRUE(Enable());
}

TEST_F(RatingPrompt, RateMeOpensTheSamePageAsTheMenusRateAndLaterOnlyHides) {
    engine.SetSettings({{"links", {{"game", "https://play.example.com/cadence"}}}});
    for (int i = 0; i < 4; ++i) Enable();
    ASSERT_TRUE(prompt->shown());
    Press(*host, "Later");
    EXPECT_FALSE(prompt->shown());
    EXPECT_TRUE(engine.platform().openedLinks.empty());
    // Later has just hidden the panel; showing it again makes sure that the hiding checked below
    // is done by RateMe.
    prompt->SetShown(true);
    Press(*host, "RateMe");
    EXPECT_FALSE(prompt->shown());
    EXPECT_EQ(engine.platform().openedLinks, std::vector<std::string>{"https://play.example.com/cadence"});
}

// The fade overlay and the swapping pictures.

TEST_F(FrontendFixture, FadeOverlayIsShownWhenItsComponentStarts) {
    eng::SceneObject* fade = nullptr;
    Build([&](eng::Scene& s) {
        fade = &Obj(s, "Fade", false);
        // The component sits on a shown object of its own, since on the hidden overlay it would
        // not start and could not show it.
        Obj(s, "Panel").Attach<PanelFadeOut>().fade = fade;
    });
    EXPECT_FALSE(fade->shown());
    Frames(1);
    EXPECT_TRUE(fade->shown());
}

TEST_F(FrontendFixture, SwapingTogglesPictureSizesAndAnimatorFlags) {
    eng::SceneObject *first = nullptr, *second = nullptr, *host = nullptr;
    eng::Animator* animator = nullptr;
    Build([&](eng::Scene& s) {
        first = &Obj(s, "Original");
        second = &Obj(s, "Reduced");
        animator = &Obj(s, "United").Attach<eng::Animator>();
        host = &Obj(s, "Pictures");
        auto& pic = host->Attach<ChangeSizePic>();
        pic.OrignalSize = first;
        pic.ReducedSize = second;
        pic.anim_uNited = animator;
    });
    Frames(1);
    struct State {
        float first, second;
        bool firstAnim, secondAnim;
    };
    const State start{1.f, 0.75f, true, false}, swapped{0.75f, 1.f, false, true};
    const State expected[] = {start, swapped, start, swapped};
    for (int i = 0; i < 4; ++i) {
        // Round 0 makes no call and checks the sizes and flags set at start. After that, odd
        // rounds must find the pictures swapped and even ones must find them as they began.
        if (i > 0) host->CallByName("Swaping");
        EXPECT_EQ(first->transform.localScale(), eng::Vec3(expected[i].first)) << "after " << i << " swaps";
        EXPECT_EQ(second->transform.localScale(), eng::Vec3(expected[i].second)) << "after " << i << " swaps";
        EXPECT_EQ(animator->Flag("FirstAnim"), expected[i].firstAnim) << "after " << i << " swaps";
        EXPECT_EQ(animator->Flag("SecondAnim"), expected[i].secondAnim) << "after " << i << " swaps";
    }
}

}  // namespace
