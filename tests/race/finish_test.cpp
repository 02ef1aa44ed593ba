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
        engine.random().Seed(SeedDrawing(1, 3, laps));
        Build([&](eng::Scene& s) {
            finishLine = &Trigger(s, "Finish");
            finish = &finishLine->Attach<LapSystem>();
            counterText = &s.CreateObject("Laps").Attach<eng::Text>();
            finish->Lapcounter = counterText;
            for (int i = 2; i <= 6; ++i)
                opponents.push_back(&Body(s, "Cycle " + std::to_string(i), "AICycle", {100.f + 10.f * i, 0.f, 0.f}));
            player = &Body(s, "PlayerCycle", "bodies", {0.f, 0.f, 50.f});
            marshal = &Body(s, "Marshal", "Untagged", {0.f, 0.f, -50.f});
        });
        Frames(1);
    }
    void Cross(eng::SceneObject& rider) { PassThrough(rider, *finishLine); }
    void OpponentsCross(int n) {
        for (int i = 0; i < n; ++i) Cross(*opponents[static_cast<std::size_t>(i) % opponents.size()]);
    }
    std::string Result() const {
        return std::string(GuiControllerState::missionComplete ? "won" : "") + (GuiControllerState::gameOver ? "lost" : "");
    }
};

TEST_F(FinishTest, QuickRaceOfOneLapIsWonByThePlayerCrossingFirst) {
    Mode("QuickRace");
    BuildFinish(1);
    EXPECT_EQ(counterText->text, "0/1");
    OpponentsCross(4);
    Cross(*player);
    EXPECT_EQ(Result(), "won");
    EXPECT_EQ(Knockout_CycleState::Counter, 4);
}

TEST_F(FinishTest, QuickRaceOfOneLapIsLostAtTheFifthOpponent) {
    Mode("QuickRace");
    BuildFinish(1);
    OpponentsCross(4);
    EXPECT_EQ(Result(), "");
    OpponentsCross(1);  // counted before the test
    EXPECT_EQ(Result(), "lost");
    EXPECT_TRUE(Logged("GameOver"));
}

TEST_F(FinishTest, QuickRaceOfTwoLapsNeedsElevenCrossingsToLoseOnTheSecondLap) {
    Mode("QuickRace");
    BuildFinish(2);
    EXPECT_EQ(counterText->text, "0/2");
    OpponentsCross(5);
    EXPECT_EQ(Result(), "");  // an earlier lap: crossings only count
    Cross(*player);
    EXPECT_EQ(finish->Lap, 2);
    EXPECT_EQ(Result(), "");
    OpponentsCross(5);
    EXPECT_EQ(Result(), "");
    OpponentsCross(1);
    EXPECT_EQ(Knockout_CycleState::Counter, 11);
    EXPECT_EQ(Result(), "lost");
}

TEST_F(FinishTest, QuickRaceOfTwoLapsIsWonAtThePlayersSecondCrossing) {
    Mode("QuickRace");
    BuildFinish(2);
    Cross(*player);
    EXPECT_EQ(Result(), "");
    Cross(*player);
    EXPECT_EQ(Result(), "won");
}

struct KnockoutCase {
    int round;
    int opponentsBeforeOut;  // crossings that leave the player in; one more knocks out
};

TEST_F(FinishTest, TournamentKnocksOutOnceEveryOpponentOfTheRoundIsAcross) {
    const KnockoutCase cases[] = {{1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "round " << c.round);
        opponents.clear();
        game_state::ResetSharedState();
        Mode("Tournament");
        store.SetInt("round", c.round);
        BuildFinish();
        EXPECT_EQ(counterText->text, "0/1");
        EXPECT_TRUE(Logged("tournament "));
        OpponentsCross(c.opponentsBeforeOut);
        EXPECT_EQ(Result(), "");
        OpponentsCross(1);
        EXPECT_EQ(Result(), "lost");
    }
}

TEST_F(FinishTest, TournamentRoundOutsideTheTableNeverKnocksOut) {
    for (int round : {0, 6}) {
        SCOPED_TRACE(round);
        opponents.clear();
        game_state::ResetSharedState();
        Mode("Tournament");
        store.SetInt("round", round);
        BuildFinish();
        OpponentsCross(7);
        EXPECT_EQ(Result(), "");
    }
}

TEST_F(FinishTest, AnEntryThatIsNoOpponentCountsNothingButStillRunsTheTest) {
    Mode("Tournament");
    store.SetInt("round", 1);
    BuildFinish();
    OpponentsCross(4);
    Cross(*marshal);
    EXPECT_EQ(Knockout_CycleState::Counter, 4);
    EXPECT_EQ(Result(), "");
    // With the count already past the limit, the same entry does knock out: it runs the test.
    Knockout_CycleState::Counter = 5;
    Cross(*marshal);
    EXPECT_EQ(Result(), "lost");
}

TEST_F(FinishTest, ThePlayerGoesThroughAfterThreeOfFive) {
    Mode("Tournament");
    store.SetInt("round", 1);
    BuildFinish();
    OpponentsCross(3);
    Cross(*player);
    EXPECT_EQ(Result(), "won");
}

TEST_F(FinishTest, EntriesAfterAResultChangeNothing) {
    Mode("Tournament");
    store.SetInt("round", 5);
    BuildFinish();
    OpponentsCross(1);  // the final's single opponent first: out at once
    EXPECT_EQ(Result(), "lost");
    EXPECT_FALSE(finishLine->Find<eng::Collider>()->enabled());
    engine.log().Clear();
    Cross(*player);
    OpponentsCross(2);
    EXPECT_EQ(Result(), "lost");
    EXPECT_EQ(Knockout_CycleState::Counter, 1);
    EXPECT_FALSE(Logged("CycleTrigger"));
}

TEST_F(FinishTest, EntriesInTheFrameOfTheResultAreStillHandled) {
    Mode("QuickRace");
    BuildFinish(1);
    OpponentsCross(4);
    // The player and the fifth opponent reach the line in the same step.
    player->transform.setPosition(finishLine->transform.position());
    opponents[4]->transform.setPosition(finishLine->transform.position());
    Frames(1);
    EXPECT_TRUE(GuiControllerState::missionComplete);
    EXPECT_TRUE(GuiControllerState::gameOver);
}

TEST_F(FinishTest, WithNoModeEntriesOnlyLogAndCount) {
    Mode(std::nullopt);
    BuildFinish();
    EXPECT_EQ(counterText->text, "0/0");
    OpponentsCross(6);
    Cross(*player);
    Cross(*player);
    EXPECT_EQ(Result(), "");
    EXPECT_EQ(Knockout_CycleState::Counter, 6);
    EXPECT_EQ(LogCount("CycleTrigger"), 8);
}

TEST_F(FinishTest, APlayerTaggedAsAnOpponentIsCountedAndStillWins) {
    Mode("QuickRace");
    BuildFinish(1);
    player->setTag("AICycle");  // both marks: counted, and still the player
    Cross(*player);
    EXPECT_EQ(Knockout_CycleState::Counter, 1);
    EXPECT_EQ(Result(), "won");
}

class LapMarkerTest : public FinishTest {
protected:
    eng::SceneObject* marker = nullptr;
    void BuildMarker() {
        Mode("QuickRace");
        BuildFinish(2);
        marker = &Trigger(engine.scene(), "Marker", {0.f, 0.f, 20.f});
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
    GuiControllerState::missionComplete = true;
    PassThrough(*player, *marker);
    EXPECT_EQ(LapSystemState::Lnum, 0);
}

}  // namespace
