/*
 * Drives riders through a finish trigger and checks who wins, who is knocked out and what the lap
 * display shows. BuildFinish creates the trigger with its LapSystem, five opponents, the player
 * and a neutral marshal, then runs one frame; the tests send riders across and read the result
 * flags, the opponent counter and the log. The mode, and the round where it matters, are stored
 * before that build. The lap marker tests add a second trigger that reports the player's laps to
 * the same display through shared state.
 */
#include "opponents/Knockout_Cycle.h"
#include "opponents/detect_collision.h"
#include "race/GuiController.h"
#include "race/LapSystem.h"
#include "tests/race/RaceFixture.h"

namespace {
using race_test::RaceFixture;

class FinishTest : public RaceFixture {
protected:
    LapSystem* finish = nullptr;
    eng::Text* counterText = nullptr;
    eng::SceneObject* finishLine = nullptr;
    eng::SceneObject* player = nullptr;
    eng::SceneObject* marshal = nullptr;  // neither an opponent nor the player
    std::vector<eng::SceneObject*> opponents;

    // `laps`: the number of laps the quick race draws (1 or 2); ignored in other modes.
    void BuildFinish(int laps = 1) {
        // The seed makes a draw from 1 up to but not including 3 come out as `laps`. It has to be
        // set before the scene starts and draws.
        engine.random().Seed(SeedDrawing(1, 3, laps));
        Build([&](eng::Scene& s) {
            finishLine = &Trigger(s, "Finish");
            finish = &finishLine->Attach<LapSystem>();
            counterText = &s.CreateObject("Laps").Attach<eng::Text>();
            finish->Lapcounter = counterText;
            // Cycle 2 to Cycle 6 wait at x = 120 to 160, well clear of the line, so nobody is
            // inside the trigger when the race begins.
            for (int i = 2; i <= 6; ++i)
                opponents.push_back(&Body(s, "Cycle " + std::to_string(i), "AICycle", {100.f + 10.f * i, 0.f, 0.f}));
            player = &Body(s, "PlayerCycle", "bodies", {0.f, 0.f, 50.f});
            marshal = &Body(s, "Marshal", "Untagged", {0.f, 0.f, -50.f});
        });
        Frames(1);
    }
    void Cross(eng::SceneObject& rider) { PassThrough(rider, *finishLine); }
    void OpponentsCross(int n) {
        // Wraps round the five opponents and starts at the first on each call, so a later call can
        // send the same rider again. The finish counts crossings, not different riders.
        for (int i = 0; i < n; ++i) Cross(*opponents[static_cast<std::size_t>(i) % opponents.size()]);
    }
    std::string Result() const {
        // Both flags are joined, so "won" also proves that the race was not lost as well; with
        // both set the text would be "wonlost".
        return std::string(GuiControllerState::missionComplete ? "won" : "") + (GuiControllerState::gameOver ? "lost" : "");
    }
};

// One crossing of the line per letter: 'o' the next opponent, 'p' the player, 'P' the player carrying the
// opponents' tag as well, 'm' a rider that is neither.
struct CrossingCase {
    const char* name;
    std::optional<std::string> mode;
    int lapsOrRound;  // the laps a quick race draws, or the saved tournament round
    const char* crossings;
    const char* result;  // "won", "lost" or "" (none yet)
    int counter;         // opponent crossings counted
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CrossingCase. Failures then print the case name instead of raw bytes.
void PrintTo(const CrossingCase& c, std::ostream* os) { *os << c.name; }

// A one-lap quick race is lost at the fifth opponent crossing, a two-lap one at the eleventh, but
// not before the player has started the last lap. In tournament rounds 1 to 5 the limit is 6 minus
// the round: the fifth crossing in round 1, the third in round 3. Once there is a result, later
// crossings change neither it nor the counter.
const CrossingCase kCrossings[] = {
    {"OneLapWonBeforeTheFifthOpponent", "QuickRace", 1, "oooop", "won", 4},
    {"OneLapFourOpponentsDecideNothing", "QuickRace", 1, "oooo", "", 4},
    {"OneLapLostAtTheFifthOpponent", "QuickRace", 1, "ooooo", "lost", 5},
    {"OneLapWonThenTheOpponentsCross", "QuickRace", 1, "oooopoooo", "won", 4},
    {"TwoLapsFirstPlayerCrossingOnlyMovesOn", "QuickRace", 2, "ooooop", "", 5},
    {"TwoLapsTenCrossingsDecideNothing", "QuickRace", 2, "ooooopooooo", "", 10},
    {"TwoLapsLostAtTheEleventhCrossing", "QuickRace", 2, "ooooopoooooo", "lost", 11},
    {"TwoLapsWonAtTheSecondPlayerCrossing", "QuickRace", 2, "pp", "won", 0},
    {"TwoLapsEarlierLapCrossingsOnlyCount", "QuickRace", 2, "ooooooooooop", "", 11},
    {"TwoLapsWonThenTheOpponentsCross", "QuickRace", 2, "ppoooooooooooo", "won", 0},
    {"AnOpponentTaggedPlayerIsCountedAndWins", "QuickRace", 1, "P", "won", 1},
    {"AnEntryThatIsNoOpponentStillRunsTheTest", "QuickRace", 2, "ooooooooooopm", "lost", 11},
    {"Round1InWithFourAcross", "Tournament", 1, "oooo", "", 4},
    {"Round1OutAtTheFifth", "Tournament", 1, "ooooo", "lost", 5},
    {"Round2InWithThreeAcross", "Tournament", 2, "ooo", "", 3},
    {"Round2OutAtTheFourth", "Tournament", 2, "oooo", "lost", 4},
    {"QuarterFinalInWithTwoAcross", "Tournament", 3, "oo", "", 2},
    {"QuarterFinalOutAtTheThird", "Tournament", 3, "ooo", "lost", 3},
    {"SemiFinalInWithOneAcross", "Tournament", 4, "o", "", 1},
    {"SemiFinalOutAtTheSecond", "Tournament", 4, "oo", "lost", 2},
    {"FinalOutAtTheFirst", "Tournament", 5, "o", "lost", 1},
    {"ThroughAfterThreeOfFive", "Tournament", 1, "ooop", "won", 3},
    {"ANonOpponentAfterFourDoesNotKnockOut", "Tournament", 1, "oooom", "", 4},
    {"FinalWonThenTheOpponentCrosses", "Tournament", 5, "poo", "won", 0},
    {"FinalLostThenThePlayerCrosses", "Tournament", 5, "opoo", "lost", 1},
    {"RoundZeroNeverKnocksOut", "Tournament", 0, "ooooooo", "", 7},
    {"RoundSixNeverKnocksOut", "Tournament", 6, "ooooooo", "", 7},
    {"NoModeOnlyCounts", std::nullopt, 1, "oooooopp", "", 6},
};

class Crossings : public FinishTest, public ::testing::WithParamInterface<CrossingCase> {};

// The mode and round go in before BuildFinish, which already runs a frame. In the case with a
// marshal after eleven opponents and the player, the player's crossing moves on to lap 2 without a
// loss, and the marshal's entry then finds 11 crossings and ends the race.
TEST_P(Crossings, DecideTheResult) {
    const CrossingCase& c = GetParam();
    Mode(c.mode);
    if (c.mode == "Tournament") store.SetInt("round", c.lapsOrRound);
    BuildFinish(c.mode == "QuickRace" ? c.lapsOrRound : 1);
    // It carries the opponents' tag, so its name is what marks it as the player. One crossing
    // therefore raises the counter to 1 and wins.
    eng::SceneObject& taggedPlayer = Body(engine.scene(), "PlayerTagged", "AICycle", {0.f, 0.f, 60.f});
    Frames(1);
    int nextOpponent = 0;
    for (const char* at = c.crossings; *at; ++at) {
        switch (*at) {
            case 'o': Cross(*opponents[static_cast<std::size_t>(nextOpponent++) % opponents.size()]); break;
            case 'p': Cross(*player); break;
            case 'P': Cross(taggedPlayer); break;
            case 'm': Cross(*marshal); break;
            // FAIL returns from the test at once, so a mistyped letter cannot pass as a crossing
            // that decided nothing.
            default: FAIL() << "no rider '" << *at << "'";
        }
    }
    EXPECT_EQ(Result(), c.result);
    EXPECT_EQ(Knockout_CycleState::Counter, c.counter);
}

// The case names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Finish, Crossings, ::testing::ValuesIn(kCrossings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FinishTest, TheLapCounterStartsAtTheLapsOfTheMode) {
    struct Case {
        std::optional<std::string> mode;
        int laps;
        const char* text;
    };
    // A tournament race has one lap, a quick race as many as were drawn, and without a mode the
    // total stays 0.
    const Case cases[] = {{"QuickRace", 1, "0/1"}, {"QuickRace", 2, "0/2"}, {"Tournament", 1, "0/1"},
                          {std::nullopt, 1, "0/0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode.value_or("no mode"));
        // BuildFinish appends to the vector, and the pointers from the previous case belong to a
        // scene that has been replaced.
        opponents.clear();
        // Cleared before the build, because the tournament line is logged while the scene starts
        // and one from an earlier case would still be found.
        engine.log().Clear();
        Mode(c.mode);
        BuildFinish(c.laps);
        EXPECT_EQ(counterText->text, c.text);
        EXPECT_EQ(Logged("tournament "), c.mode == "Tournament");
    }
}

TEST_F(FinishTest, EveryEntryLogsAndALossSaysGameOver) {
    Mode("QuickRace");
    BuildFinish(1);
    OpponentsCross(4);
    Cross(*marshal);
    EXPECT_FALSE(Logged("GameOver"));
    // This is the first opponent again, and it counts as the fifth crossing. With the marshal that
    // makes 4 + 1 + 1 = 6 entries logged.
    OpponentsCross(1);
    EXPECT_EQ(LogCount("CycleTrigger"), 6);
    EXPECT_EQ(LogCount("GameOver"), 1);
}

TEST_F(FinishTest, AResultSwitchesTheTriggerOff) {
    Mode("Tournament");
    // In round 5 a single opponent crossing is enough to end the race.
    store.SetInt("round", 5);
    BuildFinish();
    OpponentsCross(1);
    EXPECT_FALSE(finishLine->Find<eng::Collider>()->enabled());
    // Drops the entry that caused the loss, so a trigger line found afterwards could only come
    // from the player.
    engine.log().Clear();
    Cross(*player);
    EXPECT_FALSE(Logged("CycleTrigger"));
}

TEST_F(FinishTest, EntriesInTheFrameOfTheResultAreStillHandled) {
    Mode("QuickRace");
    BuildFinish(1);
    OpponentsCross(4);
    // The player and the fifth opponent reach the line in the same step.
    player->transform.setPosition(finishLine->transform.position());
    opponents[4]->transform.setPosition(finishLine->transform.position());
    // Switching the trigger off affects later steps, not entries already found in this one. Both
    // riders are handled, so both flags end up set, and code that reads them must expect that.
    Frames(1);
    EXPECT_TRUE(GuiControllerState::missionComplete);
    EXPECT_TRUE(GuiControllerState::gameOver);
}

class LapMarkerTest : public FinishTest {
protected:
    eng::SceneObject* marker = nullptr;
    void BuildMarker() {
        Mode("QuickRace");
        // Two laps leave room for two marker passes, shown as "1/2" and "2/2".
        BuildFinish(2);
        marker = &Trigger(engine.scene(), "Marker", {0.f, 0.f, 20.f});
        // The marker is given no link to the finish or the text. It raises LapSystemState::Lnum,
        // and the display picks the number up from there.
        marker->Attach<detect_collision>();
        Frames(1);
    }
};

TEST_F(LapMarkerTest, CountsEveryEntryOfThePlayersBodyIntoTheLapCounter) {
    BuildMarker();
    PassThrough(*player, *marker);
    EXPECT_EQ(LapSystemState::Lnum, 1);
    EXPECT_TRUE(Logged("namePlayerCycle"));
    EXPECT_EQ(counterText->text, "1/2");
    PassThrough(*player, *marker);  // pushed back over it: counts again
    EXPECT_EQ(LapSystemState::Lnum, 2);
    EXPECT_EQ(counterText->text, "2/2");
}

TEST_F(LapMarkerTest, OthersAndPassesAfterTheRaceDoNotCount) {
    BuildMarker();
    PassThrough(*opponents[0], *marker);
    PassThrough(*marshal, *marker);
    EXPECT_EQ(LapSystemState::Lnum, 0);
    // Set by hand, without a crossing, to show that the marker itself looks at the result flag
    // before it counts.
    GuiControllerState::missionComplete = true;
    PassThrough(*player, *marker);
    EXPECT_EQ(LapSystemState::Lnum, 0);
}

}  // namespace
