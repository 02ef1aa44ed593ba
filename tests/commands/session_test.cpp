// The language run against a game: the replies a hook sees, the input each command gives the frames it runs,
// and the checks that refuse a line before it runs.
#include <gtest/gtest.h>

#include "tests/commands/TinyGame.h"

namespace {

using commands_test::SessionFixture;

TEST_F(SessionFixture, RepliesAsAHookSeesThem) {
    EXPECT_EQ(Run("scene"), "scene Menu");
    EXPECT_EQ(Run("print scene"), "Menu");
    EXPECT_EQ(Run("frames 2"), "ok");
    EXPECT_EQ(Run("click Play"), "ok 200 200");
    EXPECT_EQ(Run("store clicks"), "store 1");
    EXPECT_EQ(Run("rect Canvas/Pedal"), "rect 150 450 100 100");
    EXPECT_EQ(Run("expect scene GamePlay"), "error expected GamePlay, got Menu");
    EXPECT_EQ(Run("flap 3"), "error unknown command \"flap\"");
    EXPECT_EQ(Run("  # nothing"), "");
    const cmd::Reply printed = session.Run("print log", 1);
    EXPECT_TRUE(printed.answers);
    EXPECT_EQ(printed.lines, std::vector<std::string>{"clicked 1"});
    EXPECT_EQ(Run("log"), "end");
}

// `active` answers for objects that exist; a path that names nothing is an error, not "false".
TEST_F(SessionFixture, ActiveTellsAHiddenObjectFromAMissingOne) {
    EXPECT_EQ(Run("expect active Play true"), "ok");
    EXPECT_EQ(Run("expect active Canvas/Hidden false"), "ok");
    EXPECT_EQ(Run("expect active Nowhere false"), "error no object \"Nowhere\"");
    EXPECT_EQ(Run("until active Nowhere false within 0.1"), "error expected false, got no object \"Nowhere\"");
    EXPECT_EQ(Run("print text Hidden"), "error no active object \"Hidden\"");
}

// What the frames of click, tap, press and release see, and the presses a player could not make.
TEST_F(SessionFixture, PressesReachWhatAPlayerCouldReach) {
    EXPECT_EQ(Run("click Play"), "ok 200 200");
    EXPECT_TRUE(Last().down);
    EXPECT_EQ(Last().clicks, 1);
    EXPECT_EQ(Run("frames 1"), "ok");
    EXPECT_TRUE(Last().up);  // a click's pointer goes up on the next frame
    EXPECT_FALSE(Last().down);

    EXPECT_EQ(Run("press Pedal"), "ok");
    EXPECT_TRUE(Last().down);
    EXPECT_EQ(Run("frames 3"), "ok");
    EXPECT_FALSE(Last().up);
    EXPECT_EQ(Run("click Play"), "error the pointer is held down on \"Canvas/Pedal\": release it first");
    EXPECT_EQ(Run("release Play"), "error the pointer is held down on \"Canvas/Pedal\", not on \"Play\"");
    EXPECT_EQ(Run("release Pedal"), "ok");
    EXPECT_TRUE(Last().up);
    EXPECT_EQ(Run("release Pedal"), "error the pointer is not held down (press first)");

    EXPECT_EQ(Run("click Locked"), "error the button on \"Canvas/Locked\" is not interactable");
    EXPECT_EQ(Run("click Under"), "error a press at the centre of \"Canvas/Under\" does not reach its button");
    EXPECT_EQ(Run("click Hidden"), "error no active object \"Hidden\"");
    EXPECT_EQ(Run("click Pedal"), "error \"Canvas/Pedal\" has no button");
    game.cover->SetShown(false);
    EXPECT_EQ(Run("click Under"), "ok 1000 200");
    EXPECT_EQ(Last().clicks, 2);

    EXPECT_EQ(Run("tap"), "ok");
    EXPECT_TRUE(Last().down);
    EXPECT_EQ(Last().clicks, 2);  // a tap reaches no button
    EXPECT_EQ(Run("key space"), "ok");
    EXPECT_TRUE(Last().down);
}

TEST_F(SessionFixture, TappingSpreadsItsTapsOverTheFrames) {
    EXPECT_EQ(Run("tapping 12"), "ok");
    EXPECT_EQ(Run("wait 2"), "ok");
    int taps = 0;
    for (const auto& s : game.seen) taps += s.down;
    EXPECT_EQ(taps, 24);
    EXPECT_EQ(Run("tapping 0"), "ok");
    EXPECT_EQ(Run("frames 10"), "ok");
    EXPECT_FALSE(Last().down);
}

// Kept answers and relations compare what the run measured, not numbers typed into the script.
TEST_F(SessionFixture, KeptAnswersAndRelations) {
    EXPECT_EQ(Run("keep start position Probe"), "ok");
    EXPECT_EQ(Run("expect position Probe $start"), "ok");
    game.engine.Find("Probe")->transform.setLocalPosition({1.f, 2.f, 3.f});
    EXPECT_EQ(Run("expect position Probe != $start"), "ok");
    EXPECT_EQ(Run("expect position Probe $start"), "error expected $start (0 0 0), got 1 2 3");
    EXPECT_EQ(Run("click Play"), "ok 200 200");
    EXPECT_EQ(Run("expect store clicks > 0"), "ok");
    EXPECT_EQ(Run("expect store clicks < 1"), "error expected < 1, got 1");
    EXPECT_EQ(Run("expect scene < 3"), "error expected < 3, got Menu");
    EXPECT_EQ(Run("expect log \"clicked 1\""), "ok");
    EXPECT_EQ(Run("expect log \"clicked 1\""), "error expected clicked 1, got no line");  // read once
}

TEST_F(SessionFixture, UntilWaitsForTheAnswerWithinItsTime) {
    EXPECT_EQ(Run("until log \"clicked 1\" within 0.5"), "error expected clicked 1, got no line");
    EXPECT_EQ(game.seen.size(), 15u);
    EXPECT_EQ(Run("click Advert"), "ok 400 200");
    EXPECT_EQ(Run("expect ad \"velto interstitial\""), "ok");
    const std::size_t before = game.seen.size();
    EXPECT_EQ(Run("frames 5"), "ok");
    EXPECT_EQ(game.seen.size(), before);  // the game waits behind the ad
    EXPECT_EQ(Run("click Play"), "error a full-screen ad is on show");
    EXPECT_EQ(Run("ad close"), "ok");
    EXPECT_EQ(game.seen.size(), before + 1);
    EXPECT_EQ(Run("ad close"), "error no full-screen ad is on show");
    EXPECT_EQ(Run("until store clicks 1"), "error expected 1, got absent");  // the default wait: 600 s
}

// Each until line judges its own answers: one that held for an earlier line with the same answer tells nothing.
TEST_F(SessionFixture, AnUntilLineIsNotJudgedByTheLineBefore) {
    EXPECT_EQ(Run("until store clicks absent within 0.2"), "ok");
    EXPECT_EQ(Run("until store clicks 1 within 0.2"), "error expected 1, got absent");
    EXPECT_EQ(Run("until store clicks != 1 within 0.2"), "ok");
    EXPECT_EQ(Run("click Play"), "ok 200 200");
    EXPECT_EQ(Run("until store clicks != 1 within 0.2"), "error expected != 1, got 1");
    EXPECT_EQ(Run("until store clicks 1 within 0.2"), "ok");
}

// A whole script checked first keeps the log only when one of its lines reads it; every way of reading it counts,
// and reads what was logged before that line.
TEST(SessionScript, EveryLineThatReadsTheLogKeepsItForTheScript) {
    const struct {
        const char* reader;
        const char* reply;
    } readers[] = {
        {"log", "clicked 1\nend"},
        {"print log", "clicked 1"},
        {"expect log \"clicked 1\"", "ok"},
        {"until log \"clicked 1\" within 0.2", "ok"},
        {"keep seen log", "ok"},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.reader);
        commands_test::TinyGame game;
        cmd::HeadlessHost host(game.engine, game.ads);
        cmd::Session session(host);
        const std::vector<cmd::Command> script = cmd::ParseScript(std::string("click Play\nframes 2\n") + r.reader + "\n");
        session.CheckScript(script);
        std::string last;
        for (const auto& c : script) last = session.Run(c).Text();
        EXPECT_EQ(last, r.reply);
    }
}

TEST_F(SessionFixture, TheBackKeyQuitsAndEndsTheRun) {
    EXPECT_EQ(Run("frames 1"), "ok");
    EXPECT_FALSE(session.finished());
    EXPECT_EQ(Run("key escape"), "ok");
    EXPECT_TRUE(Last().escape);
    EXPECT_TRUE(session.finished());
}

// Lines refused before anything runs: what this driver cannot do, names not kept, a seed too late.
TEST_F(SessionFixture, TheCheckerRefusesWhatCannotRunHere) {
    auto checked = [&](const std::string& line) {
        try {
            session.Check(*cmd::ParseLine(line, 4));
        } catch (const cmd::ScriptError& e) {
            EXPECT_EQ(e.line, 4);
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    EXPECT_EQ(checked("screenshot shot.png"), "\"screenshot\" needs a window: this driver draws nothing");
    EXPECT_EQ(checked("print buttons"), "\"buttons\" needs a window: this driver draws nothing");
    EXPECT_EQ(checked("expect scene $nope"), "no answer is kept as \"nope\" (keep nope QUERY first)");
    EXPECT_EQ(checked("keep nope scene"), "accepted");
    EXPECT_EQ(checked("expect scene $nope"), "accepted");
    EXPECT_EQ(checked("print field Probe Probe speed"), "component Probe has no field \"speed\"");
    EXPECT_EQ(checked("print enabled Probe Nothing"), "unknown component type \"Nothing\"");
    EXPECT_EQ(checked("seed 3"), "seed must come before the first line that runs the game");
    // A driver whose game runs already (the window) learns it when the line runs.
    host.Start();
    cmd::Session late(host);
    EXPECT_EQ(late.Run("seed 3").Text(), "error the game has started: seed must come before its first frame (or use --seed)");
}

TEST_F(SessionFixture, ASeedBeforeTheFirstFrameSeedsTheGame) {
    EXPECT_EQ(Run("seed 42"), "ok");
    eng::Random expected(42);
    EXPECT_EQ(game.engine.random().Next(), expected.Next());
    EXPECT_FALSE(game.engine.hasScene());  // setting lines do not start the game
    EXPECT_EQ(Run("store set Level2 float 2.5"), "ok");
    EXPECT_EQ(Run("screen 844 390"), "ok");
    EXPECT_EQ(Run("frames 1"), "ok");
    EXPECT_NE(Run("rect Pedal"), "rect 150 450 100 100");  // laid out on the smaller screen
    EXPECT_EQ(game.engine.screen().width, 844);
    EXPECT_EQ(Run("store Level2"), "store 2.5");
}

}  // namespace
