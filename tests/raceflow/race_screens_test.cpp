/*
 * Drives the screens around a race: start, tutorial, pause, loss, win and the buttons that lead
 * out. StartRace builds a RaceScene and runs its first frame; tests then raise static flags in
 * GuiControllerState or press buttons through BtnController. The results are read from the panels
 * shown, the saved values, the scene name asked for and the ordered list of ad calls. Saved values
 * and static flags carry over from one StartRace to the next, so looped cases must reset whatever
 * they depend on.
 */
#include <climits>
#include <utility>

#include "frontend/LevelSelection_Script.h"
#include "frontend/PlayerSelection_Script.h"
#include "tests/raceflow/RaceFlowFixture.h"

namespace {
using raceflow_test::kHideBanner;
using raceflow_test::kInterstitial;
using raceflow_test::kShowBanner;
using raceflow_test::RaceScene;
using Calls = std::vector<std::string>;

class RaceScreensTest : public raceflow_test::RaceFlowFixture {
protected:
    // Pointers into the scene built last. They must not be followed once another scene has
    // replaced it.
    RaceScene race;

    void StartRace(const std::string& scene = "GamePlay", int opponents = 5) {
        // The end of a tournament leads to the first entry, so Splash stays in front and is
        // registered below. GamePlay1 lets tests tell "this scene" from the default one.
        engine.SetBuildList({"Splash", "Menu", "GamePlay", "GamePlay1"});
        engine.RegisterScene("Splash", [](eng::Scene&) {});
        // The member is emptied before building, since it may still hold pointers and lists from
        // an earlier StartRace in the same test.
        Build([&, opponents](eng::Scene& s) { race = RaceScene{}; race.Build(s, opponents); }, scene);
        Frames(1);
        race.ads->calls.clear();  // the banner hidden at the start is checked on its own
    }
    // Wins the race and waits for the race-won screen.
    void WinAndShowScreen() {
        GuiControllerState::missionComplete = true;
        // Slightly more than the half second of game time between a win and its screen.
        Seconds(0.6);
        // A failed ASSERT leaves just this helper; the calling test carries on with its next line.
        ASSERT_TRUE(race.won->shown());
    }
    float TimeScale() { return engine.time().timeScale(); }
};

TEST_F(RaceScreensTest, ControlObjectsFollowTheSavedScheme) {
    struct Case {
        std::optional<int> tilt;  // absent: fresh install
        bool tiltShown, swapShown;
    };
    // The scene shows both; a value of neither scheme leaves them so.
    const Case cases[] = {{std::nullopt, true, false}, {0, true, false}, {1, false, true}, {2, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tilt " << (c.tilt ? std::to_string(*c.tilt) : "absent"));
        // The absent case has to come first: once a value is stored, the later rounds no longer
        // look like a fresh install.
        if (c.tilt) store.SetInt("tilt", *c.tilt);
        StartRace();
        EXPECT_EQ(race.tilt->shown(), c.tiltShown);
        EXPECT_EQ(race.swap->shown(), c.swapShown);
    }
}

TEST_F(RaceScreensTest, RaceStartClearsTheLastRaceAndClampsTheLevel) {
    struct Case {
        int levelBefore, levelAfter;
    };
    // Levels 0 to 7 are kept, while 8 and 12 both come down to 7. Winning the last level stores 8,
    // so the clamp is met in normal play.
    const Case cases[] = {{0, 0}, {6, 6}, {7, 7}, {8, 7}, {12, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "SelectLevel " << c.levelBefore);
        store.SetInt("SelectLevel", c.levelBefore);
        // From here to the time scale, everything is set as an earlier race could leave it, so the
        // checks below prove a reset and not a default.
        store.SetInt("missionComplete", 1);
        PlayerSelection_ScriptState::BIKEIndex = 3;
        GuiControllerState::pause = GuiControllerState::gameOver = GuiControllerState::missionComplete = true;
        GuiControllerState::gestureLeft = GuiControllerState::gestureRight = GuiControllerState::gestureUp = true;
        GuiControllerState::strGameOverReason = "Time Over!";
        // Pausing sets the scale to 0. Carried into a new race, it would keep game time standing
        // still.
        engine.time().setTimeScale(0.f);
        StartRace();
        EXPECT_EQ(store.GetInt("SelectLevel"), c.levelAfter);
        // The index 3 chosen above must be saved under this key by the race start.
        EXPECT_EQ(store.GetInt("SelectDog"), 3);
        EXPECT_EQ(store.GetInt("missionComplete"), 0);
        EXPECT_FALSE(GuiControllerState::pause || GuiControllerState::gameOver || GuiControllerState::missionComplete);
        EXPECT_FALSE(GuiControllerState::gestureRight || GuiControllerState::gestureUp);
        EXPECT_TRUE(GuiControllerState::gestureLeft);  // once set, it lasts for the run
        EXPECT_EQ(race.reasonText->text, "You must tap  'Quickly'  to win the Race !!!");
        EXPECT_EQ(TimeScale(), 1.f);
        EXPECT_TRUE(race.gamePlay->shown());
        EXPECT_FALSE(race.gameOver->shown());
    }
}

TEST_F(RaceScreensTest, RaceStartHidesTheBanner) {
    // Builds the scene directly, because StartRace clears the recorded calls and with them the one
    // wanted here.
    engine.SetBuildList({"GamePlay"});
    Build([&](eng::Scene& s) { race.Build(s); }, "GamePlay");
    Frames(1);
    EXPECT_EQ(race.ads->calls, Calls{kHideBanner});
}

TEST_F(RaceScreensTest, TutorialRunsInTheFirstThreeRacesOnly) {
    for (int race_no = 1; race_no <= 4; ++race_no) {
        SCOPED_TRACE(testing::Message() << "race " << race_no);
        // The same lines are logged in race after race, so an older one would satisfy the checks
        // if the log were kept.
        engine.log().Clear();
        // A race start does not clear this flag. Without this line race 4 would still see the
        // value set in race 3.
        GuiControllerState::gestureLeft = false;
        StartRace();
        const bool tutorial = race_no <= 3;
        // The saved counter goes 1, 2, 3 and then stops, so race 4 still reads 3.
        EXPECT_EQ(store.GetInt("gesture"), tutorial ? race_no : 3);
        EXPECT_TRUE(Logged(std::to_string(tutorial ? race_no : 3) +
                           "gestureLeft:FalsegestureRight : FalsegestureUp :False"));
        Seconds(4.1);
        // In race 4 the line with the counter in front is logged but this plain one must be
        // absent, so Logged must not find it in the middle of a longer line.
        EXPECT_EQ(Logged("gestureLeft:FalsegestureRight : FalsegestureUp :False"), tutorial);
        // By 4.1 s the tutorial has logged its flags, still all false. By 8.1 s it has set
        // gestureLeft and logged them again.
        Seconds(4.0);
        EXPECT_EQ(GuiControllerState::gestureLeft, tutorial);
        EXPECT_EQ(Logged("gestureLeft:TruegestureRight : FalsegestureUp :False"), tutorial);
    }
}

TEST_F(RaceScreensTest, HintsShowOnlyWhenTitleIsOne) {
    for (int title : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "title " << title);
        // Put back to 0 so that the tutorial runs in both rounds.
        store.SetInt("gesture", 0);
        store.SetInt("title", title);
        GuiControllerState::gestureLeft = false;
        StartRace();
        // Shown by hand to see whether the hint pass touches it: with title 1 the first hint
        // replaces it, otherwise it stays up.
        race.hints[1]->SetShown(true);
        Seconds(8.2);
        EXPECT_TRUE(GuiControllerState::gestureLeft);
        EXPECT_EQ(race.hints[0]->shown(), title == 1);
        EXPECT_EQ(race.hints[1]->shown(), title != 1);
        EXPECT_FALSE(race.hints[2]->shown());
    }
}

TEST_F(RaceScreensTest, UpHintShowsAndIsTakenDownAfterFiveSeconds) {
    store.SetInt("gesture", 3);  // no tutorial of its own: the hint pass is run by hand
    store.SetInt("title", 1);
    StartRace();
    GuiControllerState::gestureUp = true;
    // Called directly, with the flag set by hand, so the five seconds are counted from here.
    race.gui->GestureRecognation();
    EXPECT_TRUE(race.hints[2]->shown());
    EXPECT_FALSE(race.hints[0]->shown() || race.hints[1]->shown());
    // 4.9 s and then 5.1 s lie on either side of the limit. The flag must fall together with its
    // hint.
    Seconds(4.9);
    EXPECT_TRUE(race.hints[2]->shown());
    Seconds(0.2);
    EXPECT_FALSE(race.hints[2]->shown());
    EXPECT_FALSE(GuiControllerState::gestureUp);
}

// The tutorial's line names each flag in its own place, whichever of them are set.
TEST_F(RaceScreensTest, TheTutorialsLineShowsEachFlagInItsPlace) {
    store.SetInt("gesture", 3);
    StartRace();
    struct Case {
        bool left, right, up;
        const char* line;
    };
    // All eight combinations of the three flags. The spacing around the colons is uneven and must
    // match character for character.
    const Case cases[] = {
        {false, false, false, "gestureLeft:FalsegestureRight : FalsegestureUp :False"},
        {true, false, false, "gestureLeft:TruegestureRight : FalsegestureUp :False"},
        {false, true, false, "gestureLeft:FalsegestureRight : TruegestureUp :False"},
        {false, false, true, "gestureLeft:FalsegestureRight : FalsegestureUp :True"},
        {true, true, false, "gestureLeft:TruegestureRight : TruegestureUp :False"},
        {true, false, true, "gestureLeft:TruegestureRight : FalsegestureUp :True"},
        {false, true, true, "gestureLeft:FalsegestureRight : TruegestureUp :True"},
        {true, true, true, "gestureLeft:TruegestureRight : TruegestureUp :True"},
    };
    for (const auto& c : cases) {
        GuiControllerState::gestureLeft = c.left;
        GuiControllerState::gestureRight = c.right;
        GuiControllerState::gestureUp = c.up;
        race.gui->GestureRecognation();
        // The newest line is taken, so one logged for an earlier case cannot pass for this one.
        EXPECT_EQ(engine.log().lines().back(), c.line);
    }
    // The last case leaves all three flags true, and static values last beyond this scene.
    GuiControllerState::gestureLeft = GuiControllerState::gestureRight = GuiControllerState::gestureUp = false;
}

TEST_F(RaceScreensTest, PauseAsksForAnAdEveryTimeAndResumeHidesTheBanner) {
    StartRace();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << "pause " << round + 1);
        // Each round starts from an empty list, so the second pause has to make its own requests.
        race.ads->calls.clear();
        // Shown by hand so that Resume has something to take down.
        race.fad->SetShown(true);
        race.gui->BtnController("Pause");
        EXPECT_TRUE(GuiControllerState::pause);
        EXPECT_TRUE(GuiControllerState::isPauseOpen);
        EXPECT_EQ(TimeScale(), 0.f);
        EXPECT_FALSE(race.gamePlay->shown());
        EXPECT_TRUE(race.pausePanel->shown());
        // The order counts: interstitial first, then banner. The outer parentheses keep the macro
        // from splitting the braces at the comma.
        EXPECT_EQ(race.ads->calls, (Calls{kInterstitial, kShowBanner}));
        // Frames go on while game time stands still, and the panel has to survive them.
        Frames(10);
        EXPECT_TRUE(race.pausePanel->shown());

        race.gui->BtnController("Resume");
        EXPECT_FALSE(GuiControllerState::pause);
        EXPECT_EQ(TimeScale(), 1.f);
        EXPECT_TRUE(race.gamePlay->shown());
        EXPECT_FALSE(race.pausePanel->shown());
        EXPECT_FALSE(race.fad->shown());
        EXPECT_EQ(race.ads->calls, (Calls{kInterstitial, kShowBanner, kHideBanner}));
    }
}

TEST_F(RaceScreensTest, PausedGameHoldsTheTutorial) {
    store.SetInt("gesture", 0);
    GuiControllerState::gestureLeft = false;
    StartRace();
    race.gui->BtnController("Pause");
    // Ten seconds of frames at time scale 0 add no game time, so a tutorial that is due by 8.1 s
    // must not move.
    Seconds(10);
    EXPECT_FALSE(GuiControllerState::gestureLeft);
    race.gui->BtnController("Resume");
    // The wait begins again in full after Resume; nothing from the pause is credited to it.
    Seconds(8.1);
    EXPECT_TRUE(GuiControllerState::gestureLeft);
}

TEST_F(RaceScreensTest, UnknownOrWrongCaseButtonsDoNothing) {
    StartRace();
    // Names are matched by exact case, so "pause" is not "Pause". "Resume", "Next" and "Restart"
    // are spelled correctly, but their screens are not up during the race, so they must have no
    // effect either.
    for (const char* name : {"pause", "PAUSE", "", "Resume", "Next", "Restart"}) {
        SCOPED_TRACE(name);
        race.gui->BtnController(name);
        EXPECT_FALSE(GuiControllerState::pause);
        EXPECT_TRUE(race.gamePlay->shown());
        EXPECT_FALSE(race.loading->shown());
        EXPECT_TRUE(race.ads->calls.empty());
        EXPECT_FALSE(LevelSelection_ScriptState::loadedLevelName.has_value());
    }
}

TEST_F(RaceScreensTest, LostRaceShowsGameOverWithOneAdAndTheReason) {
    StartRace();
    GuiControllerState::gameOver = true;
    GuiControllerState::strGameOverReason = "Time Over!";
    // Thirty frames rather than one, so that an ad requested per frame would show up as extra
    // calls.
    Frames(30);
    EXPECT_TRUE(race.gameOver->shown());
    EXPECT_FALSE(race.gamePlay->shown());
    EXPECT_EQ(race.reasonText->text, "Time Over!");
    EXPECT_EQ(race.ads->calls, (Calls{kInterstitial, kShowBanner}));
    race.gui->BtnController("Pause");  // the gameplay panel, and its button, are gone
    EXPECT_FALSE(GuiControllerState::pause);
}

TEST_F(RaceScreensTest, LostAndWonInTheSameFrameLoses) {
    StartRace();
    GuiControllerState::gameOver = true;
    GuiControllerState::missionComplete = true;
    // Well past the half second after which a win shows its screen, so a won screen that was
    // merely late would be caught.
    Seconds(2);
    EXPECT_TRUE(race.gameOver->shown());
    EXPECT_FALSE(race.won->shown());
    EXPECT_EQ(race.ads->calls, (Calls{kInterstitial, kShowBanner}));
}

TEST_F(RaceScreensTest, WonScreenComesHalfASecondOfGameTimeAfterTheWin) {
    struct Case {
        const char* mode;
        int roundBefore, roundAfter;
        Calls ads;
    };
    // A quick race leaves round alone and shows no ad. A tournament win raises it, 1 to 2 and 4 to
    // 5, and holds it at 5.
    const Case cases[] = {
        {"QuickRace", 2, 2, {}},
        {"Tournament", 1, 2, {kInterstitial, kShowBanner}},
        {"Tournament", 4, 5, {kInterstitial, kShowBanner}},
        {"Tournament", 5, 5, {kInterstitial, kShowBanner}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " round " << c.roundBefore);
        Mode(c.mode);
        store.SetInt("round", c.roundBefore);
        StartRace();
        // The last two cases both log "Complete Round :5", so the earlier line has to go.
        engine.log().Clear();
        GuiControllerState::missionComplete = true;
        // The gameplay panel is gone after one frame, while the won screen is still to come. Pause
        // must do nothing in that gap.
        Frames(1);
        EXPECT_FALSE(race.gamePlay->shown());
        race.gui->BtnController("Pause");
        EXPECT_FALSE(GuiControllerState::pause);
        // Half a second is 15 frames at 30 a second. After 1 + 13 = 14 the screen is still down;
        // two more make 16 and it is up.
        Frames(13);
        EXPECT_FALSE(race.won->shown());
        Frames(2);
        EXPECT_TRUE(race.won->shown());
        EXPECT_EQ(store.GetInt("round"), c.roundAfter);
        // Both sides are truth values: the line must be there in a tournament and absent in a
        // quick race.
        EXPECT_EQ(Logged("Complete Round :" + std::to_string(c.roundAfter)), std::string(c.mode) == "Tournament");
        Frames(30);
        EXPECT_EQ(race.ads->calls, c.ads);
        EXPECT_FALSE(race.winText->shown());  // five riders still in the race
    }
}

TEST_F(RaceScreensTest, WonScreenPaysTheRewardOnce) {
    Mode("QuickRace");
    store.SetInt("SelectLevel", 2);
    StartRace();
    WinAndShowScreen();
    // The screen stays up for these frames, so a reward paid per frame would multiply the 1000
    // coins.
    Frames(30);
    EXPECT_EQ(store.GetInt("TotalCoins"), 1000);
    EXPECT_EQ(race.bonusText->text, "1000");
    EXPECT_EQ(race.coinsText->text, "1000");
    EXPECT_EQ(store.GetInt("SelectLevel"), 3);
}

TEST_F(RaceScreensTest, NextInAQuickRaceReloadsThisSceneWithoutAnAd) {
    Mode("QuickRace");
    // Uses the scene that is not the default, so that a fixed "GamePlay" in the reload would be
    // noticed.
    StartRace("GamePlay1");
    WinAndShowScreen();
    race.ads->calls.clear();
    // Neither stopped nor normal, so the scale of 1 found below must have been set by Next.
    engine.time().setTimeScale(0.5f);
    race.gui->BtnController("Next");
    EXPECT_EQ(LevelSelection_ScriptState::loadedLevelName, std::optional<std::string>("GamePlay1"));
    EXPECT_TRUE(race.loading->shown());
    EXPECT_EQ(TimeScale(), 1.f);
    EXPECT_TRUE(race.ads->calls.empty());
    // HasKey tells a key that was never written from one that holds 0: a quick race must not touch
    // the knockout records.
    for (const char* key : {"Cycle 1", "Cycle 2", "Cycle 3", "Cycle 4", "Cycle 5"}) EXPECT_FALSE(store.HasKey(key));
}

TEST_F(RaceScreensTest, NextAfterATournamentRoundRecordsTheKnockedOutRider) {
    struct Case {
        int roundBefore;
        int opponents;
        const char* knockedOut;
    };
    // The field shrinks by one a round, from 5 opponents to 2. The riders go out in the fixed
    // order 2, 4, 3, 5 and not by number.
    const Case cases[] = {{1, 5, "Cycle 2"}, {2, 4, "Cycle 4"}, {3, 3, "Cycle 3"}, {4, 2, "Cycle 5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "round " << c.roundBefore);
        // All five records are cleared, so a 1 found afterwards comes from this round.
        for (const char* key : {"Cycle 1", "Cycle 2", "Cycle 3", "Cycle 4", "Cycle 5"}) store.SetInt(key, 0);
        LevelSelection_ScriptState::loadedLevelName.reset();
        Mode("Tournament");
        store.SetInt("round", c.roundBefore);
        StartRace("GamePlay", c.opponents);
        WinAndShowScreen();
        EXPECT_FALSE(race.winText->shown());
        race.gui->BtnController("Next");
        EXPECT_EQ(LevelSelection_ScriptState::loadedLevelName, std::optional<std::string>("GamePlay"));
        EXPECT_TRUE(race.loading->shown());
        // The won screen has already raised the round, for example from 1 to 2. Next must not
        // raise it a second time.
        EXPECT_EQ(store.GetInt("round"), c.roundBefore + 1);
        for (const char* key : {"Cycle 1", "Cycle 2", "Cycle 3", "Cycle 4", "Cycle 5"})
            EXPECT_EQ(store.GetInt(key), std::string(key) == c.knockedOut ? 1 : 0) << key;
    }
}

TEST_F(RaceScreensTest, NextAfterTheFinalEndsTheTournamentInTheFirstScene) {
    bool pressNow = false;  // a press in the input phase of the next frame, as a tap delivers it
    engine.AddInputHandler([&] {
        // The request is read and cleared in one step, so a press is delivered once although the
        // handler stays installed for both rounds.
        if (std::exchange(pressNow, false)) race.gui->BtnController("Next");
    });
    for (bool inFrame : {false, true}) {
        SCOPED_TRACE(inFrame ? "pressed during a frame" : "pressed between frames");
        Mode("Tournament");
        store.SetInt("round", 5);
        for (const char* key : {"Cycle 2", "Cycle 3", "Cycle 4", "Cycle 5"}) store.SetInt(key, 1);
        StartRace("GamePlay", 1);
        WinAndShowScreen();
        // The win itself leaves round at 5; it is Next that sets it to 0.
        EXPECT_EQ(store.GetInt("round"), 5);
        EXPECT_TRUE(race.winText->shown());
        if (inFrame) {
            pressNow = true;
            // One frame must be enough both to deliver the press and to finish the change of
            // scene.
            Frames(1);
        } else {
            race.gui->BtnController("Next");  // between frames the first scene replaces the race at once
        }
        // The race scene has been replaced by now, so from here on just the engine, the store and
        // static values are read.
        EXPECT_EQ(engine.scene().name(), "Splash");
        EXPECT_FALSE(LevelSelection_ScriptState::loadedLevelName.has_value());
        EXPECT_EQ(store.GetInt("round"), 0);
        for (const char* key : {"Cycle 1", "Cycle 2", "Cycle 3", "Cycle 4", "Cycle 5"}) {
            // The records must be written as 0, not deleted. "Cycle 1" is not set above, so its
            // key has to come from the reset.
            EXPECT_TRUE(store.HasKey(key)) << key;
            EXPECT_EQ(store.GetInt(key), 0) << key;
        }
        EXPECT_EQ(LevelSelection_ScriptState::modeSelection, std::optional<std::string>("Tournament"));
    }
}

TEST_F(RaceScreensTest, LeavingAfterALossOrFromPause) {
    struct Case {
        bool paused;  // else lost
        const char* button;
        const char* scene;
    };
    const Case cases[] = {
        {false, "Restart", "GamePlay1"}, {false, "Menu", "Menu"}, {true, "Restart", "GamePlay1"}, {true, "Menu", "Menu"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.paused ? "paused, " : "lost, ") << c.button);
        LevelSelection_ScriptState::loadedLevelName.reset();
        Mode("Tournament");
        // A round in mid-tournament. Leaving is not a result, so the value must still be 3 at the
        // end.
        store.SetInt("round", 3);
        StartRace("GamePlay1");
        if (c.paused) {
            race.gui->BtnController("Pause");
        } else {
            GuiControllerState::gameOver = true;
            Frames(1);
        }
        // Drops the requests made by the pause or the loss itself, leaving those of the button.
        race.ads->calls.clear();
        race.gui->BtnController(c.button);
        EXPECT_EQ(LevelSelection_ScriptState::loadedLevelName, std::optional<std::string>(c.scene));
        EXPECT_TRUE(race.loading->shown());
        EXPECT_EQ(TimeScale(), 1.f);
        // Leaving asks for another interstitial and takes down the banner that the pause or
        // game-over screen put up.
        EXPECT_EQ(race.ads->calls, (Calls{kInterstitial, kHideBanner}));
        EXPECT_EQ(store.GetInt("round"), 3);
    }
}

TEST_F(RaceScreensTest, MenuOnTheWonScreenShowsNoAd) {
    Mode("QuickRace");
    StartRace();
    WinAndShowScreen();
    // Emptied so that the check below covers Menu alone. After a loss or from pause the same
    // button does ask for an ad.
    race.ads->calls.clear();
    race.gui->BtnController("Menu");
    EXPECT_EQ(LevelSelection_ScriptState::loadedLevelName, std::optional<std::string>("Menu"));
    EXPECT_TRUE(race.loading->shown());
    EXPECT_TRUE(race.ads->calls.empty());
}

TEST_F(RaceScreensTest, MissingAdObjectIsReportedNotFatal) {
    engine.SetBuildList({"GamePlay"});
    Build([&](eng::Scene& s) { race.Build(s); }, "GamePlay");
    // Hidden before the first frame, so the banner call at the race start already meets the
    // missing object. Hiding is enough, because a shown one is looked for.
    race.ads->object().SetShown(false);
    Frames(1);
    race.gui->BtnController("Pause");
    EXPECT_TRUE(GuiControllerState::pause);
    EXPECT_TRUE(Logged("GuiController on \"GameController\": no shown object \"AddCall\" for ShowAllAddsMediation"));
}

}  // namespace
