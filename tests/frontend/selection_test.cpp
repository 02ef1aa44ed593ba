/*
 * Exercises the screens between the shops and the race: the mode screen, the scene buttons, the
 * mode label and the tournament rounds. A press stores the mode and the scene name in static state
 * and shows either the loading screen or the round screen, while the round number goes through the
 * saved "round" key. The chosen rider also arrives as static state, which the mode screen turns
 * into a saved GO key. Since that state outlasts a scene, tests that depend on it set it before
 * the frame or the build that reads it.
 */
#include <optional>
#include <string>

#include "frontend/LevelSelection_Script.h"
#include "frontend/PlayerSelection_Script.h"
#include "frontend/SelectSceneMyNew.h"
#include "frontend/Tournament_Rounds.h"
#include "frontend/showLevelName.h"
#include "tests/frontend/FrontendFixture.h"

using frontend_test::FrontendFixture;

namespace {

// The mode screen.

class ModeScreen : public FrontendFixture {
protected:
    eng::SceneObject *screen = nullptr, *loading = nullptr, *rounds = nullptr, *shop = nullptr, *modes = nullptr,
                    *showcase = nullptr;
    void SetUp() override {
        FrontendFixture::SetUp();
        Build([&](eng::Scene& s) {
            loading = &Obj(s, "Loading", false);
            rounds = &Obj(s, "Tourni", false);
            shop = &Obj(s, "BikeShop", false);
            showcase = &Obj(s, "Showcase", false);
            screen = &Obj(s, "ModeScreen");
            // A child of the screen, so the mode buttons can be hidden while the screen's own
            // object stays shown.
            modes = &Obj(s, "SelectMode", true, screen);
            auto& mode = screen->Attach<LevelSelection_Script>();
            mode.loading = loading;
            mode.Tourni = rounds;
            // `DogSelection` is the screen that Back returns to, here the bike shop.
            mode.DogSelection = shop;
            mode.SelectMode = modes;
            mode.selectionbikes = showcase;
        });
    }
};

TEST_F(ModeScreen, QuickRaceShowsTheLoadingScreenAtOnceAndLeavesTheRoundAlone) {
    Press(*screen, "QuickRace");
    EXPECT_EQ(LevelSelection_ScriptState::modeSelection, std::optional<std::string>("QuickRace"));
    EXPECT_EQ(LevelSelection_ScriptState::loadedLevelName, std::optional<std::string>("GamePlay"));
    EXPECT_TRUE(loading->shown());
    EXPECT_FALSE(modes->shown());
    EXPECT_FALSE(rounds->shown());
    // The key must not even exist: a quick race shares the scene "GamePlay" with the tournament,
    // and only the mode and the untouched round tell them apart.
    EXPECT_FALSE(store.HasKey("round"));
}

TEST_F(ModeScreen, TournamentOpensTheRoundScreen) {
    Press(*screen, "Tournament");
    EXPECT_EQ(LevelSelection_ScriptState::modeSelection, std::optional<std::string>("Tournament"));
    EXPECT_EQ(LevelSelection_ScriptState::loadedLevelName, std::optional<std::string>("GamePlay"));
    EXPECT_TRUE(rounds->shown());
    EXPECT_FALSE(loading->shown());
    EXPECT_FALSE(modes->shown());
}

TEST_F(ModeScreen, BackReturnsToTheShopAndItsShowcase) {
    Press(*screen, "Back");
    EXPECT_TRUE(shop->shown());
    EXPECT_TRUE(showcase->shown());
    EXPECT_FALSE(screen->shown());
}

TEST_F(ModeScreen, WritesTheGoKeyOfTheChosenRiderEveryFrame) {
    struct Case {
        int rider;
        const char* key;  // nullptr: no key written
    };
    // The key number is the rider index plus one, so rider 2 writes GO3. Indexes outside 0 to 4
    // write none of the five keys.
    const Case cases[] = {{0, "GO1"}, {1, "GO2"}, {2, "GO3"}, {3, "GO4"}, {4, "GO5"}, {5, nullptr}, {-1, nullptr}};
    for (const auto& c : cases) {
        // Zeroing the keys first means that a 1 found after the frame was written for this rider
        // and not left over from the case before.
        for (const char* k : {"GO1", "GO2", "GO3", "GO4", "GO5"}) store.SetInt(k, 0);
        PlayerSelection_ScriptState::BIKEIndex = c.rider;
        Frames(1);
        for (const char* k : {"GO1", "GO2", "GO3", "GO4", "GO5"})
            EXPECT_EQ(store.GetInt(k), c.key && std::string(k) == c.key ? 1 : 0) << "rider " << c.rider << " " << k;
    }
}

TEST_F(ModeScreen, RiderThreeLogsEadeOnEveryFrameTheScreenIsShown) {
    // Counts over the whole log, so the numbers add up: 0 after three frames with rider index 1, 4
    // after four frames with index 2, and still 4 once the screen is hidden.
    const auto eades = [&] { return std::count(engine.log().lines().begin(), engine.log().lines().end(), "eade"); };
    PlayerSelection_ScriptState::BIKEIndex = 1;
    Frames(3);
    EXPECT_EQ(eades(), 0);
    PlayerSelection_ScriptState::BIKEIndex = 2;
    Frames(4);
    EXPECT_EQ(eades(), 4);
    EXPECT_EQ(store.GetInt("GO3"), 1);
    screen->SetShown(false);
    Frames(3);
    EXPECT_EQ(eades(), 4);
}

// The scene buttons and the mode label.

TEST_F(FrontendFixture, SceneButtonsPickTheRaceSceneAndLeaveTheModeAsItWas) {
    eng::SceneObject *buttons = nullptr, *loading = nullptr;
    Build([&](eng::Scene& s) {
        loading = &Obj(s, "Loading", false);
        buttons = &Obj(s, "SceneButtons");
        buttons->Attach<SelectSceneMyNew>().loading = loading;
    });
    // Set before the press to show that the scene buttons change the scene name alone; the same is
    // checked further down with no mode chosen.
    LevelSelection_ScriptState::modeSelection = "Tournament";
    Press(*buttons, "Scen2");
    EXPECT_EQ(LevelSelection_ScriptState::loadedLevelName, std::optional<std::string>("GamePlay1"));
    EXPECT_EQ(LevelSelection_ScriptState::modeSelection, std::optional<std::string>("Tournament"));
    EXPECT_TRUE(loading->shown());
    Press(*buttons, "Scen1");
    EXPECT_EQ(LevelSelection_ScriptState::loadedLevelName, std::optional<std::string>("GamePlay"));
    LevelSelection_ScriptState::modeSelection.reset();
    Press(*buttons, "Scen2");
    EXPECT_EQ(LevelSelection_ScriptState::modeSelection, std::nullopt);
}

TEST_F(FrontendFixture, ModeLabelNamesTheModeOrKeepsTheScenesText) {
    struct Case {
        std::optional<std::string> mode;
        const char* label;
    };
    const Case cases[] = {{"QuickRace", "Quick Race"},
                          {"Tournament", "Tournament"},
                          {std::nullopt, "Mode"},
                          {"quickrace", "Mode"},
                          {"Tournament ", "Mode"}};
    for (const auto& c : cases) {
        eng::Text* text = nullptr;
        // Set before the build so that the label finds the mode when it starts. Each case gets a
        // new label reading "Mode", which stays unless the value matches a known mode exactly,
        // including case and spaces.
        LevelSelection_ScriptState::modeSelection = c.mode;
        Build([&](eng::Scene& s) {
            text = &TextObj(s, "ModeLabel", "Mode");
            text->object().Attach<showLevelName>();
        });
        Frames(1);
        EXPECT_EQ(text->text, c.label) << c.mode.value_or("(none)");
    }
}

// The round screen.

constexpr const char* kRoundNames[] = {"Round1", "Round2", "Quater Final", "Semi Final", "Final"};

// A round screen with its five buttons, hidden until Show, so that a test can prepare the store
// before the set-up runs.
class RoundScreen : public FrontendFixture {
protected:
    eng::SceneObject *screen = nullptr, *loading = nullptr;
    void BuildScene(const std::vector<std::string>& missing = {}) {
        // `missing` is captured by copy because the builder can run again on a later load, when
        // the argument of BuildScene is long gone.
        Build([&, missing](eng::Scene& s) {
            loading = &Obj(s, "Loading", false);
            screen = &Obj(s, "Tourni", false);
            screen->Attach<Tournament_Rounds>().loading = loading;
            for (const char* name : kRoundNames) {
                // Leaves the named buttons out of the scene, for the test of how a missing one is
                // reported.
                if (std::find(missing.begin(), missing.end(), name) != missing.end()) continue;
                auto& button = Obj(s, name, true, screen);
                button.Attach<eng::Button>();
                button.Attach<eng::Animator>();
            }
        }, "Menu");
    }
    // The names of the round buttons that can be pressed; each open one must also be animated.
    std::vector<std::string> OpenRounds() {
        std::vector<std::string> open;
        for (const char* name : kRoundNames) {
            const auto* all = engine.scene().AllNamed(name);
            // A button left out by BuildScene is skipped here, so the other rounds can still be
            // checked.
            if (!all) continue;
            eng::SceneObject* o = all->front();
            const bool pressable = o->Find<eng::Button>()->interactable;
            // The animation has to agree with the button in both directions: a closed round must
            // not be animated either.
            EXPECT_EQ(pressable, o->Find<eng::Animator>()->enabled()) << name;
            if (pressable) open.push_back(name);
        }
        return open;
    }
    void Show() {
        screen->SetShown(true);
        // The component does its set-up in the first frame after it is shown, so the buttons are
        // settled once this returns.
        Frames(1);
    }
};

TEST_F(RoundScreen, OpensOnlyTheRoundReached) {
    struct Case {
        std::optional<int> stored;  // nullopt: fresh install
        int after;
        std::vector<std::string> open;
    };
    // A missing or zero round becomes 1. Values from 1 to 5 are kept and open the button at that
    // place, while 6 and -1 are kept too but open none.
    const Case cases[] = {
        {std::nullopt, 1, {"Round1"}},  {0, 1, {"Round1"}},     {1, 1, {"Round1"}},
        {2, 2, {"Round2"}},             {3, 3, {"Quater Final"}}, {4, 4, {"Semi Final"}},
        {5, 5, {"Final"}},              {6, 6, {}},              {-1, -1, {}},
    };
    for (const auto& c : cases) {
        std::string what = c.stored ? std::to_string(*c.stored) : "fresh";
        // A store of its own for each case keeps the round written by one case out of the next,
        // which the fresh-install case depends on.
        eng::Store fresh;
        engine.SetStore(&fresh);
        if (c.stored) fresh.SetInt("round", *c.stored);
        BuildScene();
        Show();
        EXPECT_EQ(fresh.GetInt("round"), c.after) << what;
        EXPECT_EQ(OpenRounds(), c.open) << what;
        // The engine holds just a pointer, so the fixture's store must be put back before `fresh`
        // goes out of scope at the end of this pass.
        engine.SetStore(&store);
    }
}

TEST_F(RoundScreen, EachRoundHandlerWritesItsOwnNumber) {
    BuildScene();
    Show();
    // Handler names, not button names: "QuarerFinal" and "SemiFinal" differ from "Quater Final"
    // and "Semi Final" in kRoundNames. Both are looked up as spelled, so neither list can be
    // corrected alone.
    const char* handlers[] = {"Round1", "Round2", "QuarerFinal", "SemiFinal", "Final"};
    for (int round = 1; round <= 5; ++round) {
        // Hidden again before each press, so that every handler has to show the loading screen
        // itself. The handlers are called on the screen, which is why rounds whose button is
        // closed can be tried as well.
        loading->SetShown(false);
        Press(*screen, handlers[round - 1]);
        EXPECT_EQ(store.GetInt("round"), round) << handlers[round - 1];
        EXPECT_TRUE(loading->shown()) << handlers[round - 1];
    }
}

TEST_F(RoundScreen, SetUpRunsOncePerSceneAndAgainInTheNextOne) {
    store.SetInt("round", 3);
    BuildScene();
    Show();
    // Hiding and showing the same object does not repeat the set-up: the stored 0 stays 0 and
    // round 3's button stays open, although the store no longer says 3.
    screen->SetShown(false);
    store.SetInt("round", 0);  // the tournament ended meanwhile
    Show();
    EXPECT_EQ(store.GetInt("round"), 0);  // not turned into 1 a second time
    EXPECT_EQ(OpenRounds(), std::vector<std::string>{"Quater Final"});

    BuildScene();  // the next visit to the menu scene starts a new tournament at round 1
    Show();
    EXPECT_EQ(store.GetInt("round"), 1);
    EXPECT_EQ(OpenRounds(), std::vector<std::string>{"Round1"});
}

TEST_F(RoundScreen, AMissingButtonIsReportedByName) {
    BuildScene({"Semi Final"});
    Show();
    EXPECT_TRUE(Logged("Tournament_Rounds on \"Tourni\": no active round button \"Semi Final\""));
    // The missing button does not stop the set-up: on an empty store round 1 is still opened.
    EXPECT_EQ(OpenRounds(), std::vector<std::string>{"Round1"});
}

}  // namespace
