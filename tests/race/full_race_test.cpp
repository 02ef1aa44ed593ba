/*
 * Plays whole races on a complete field, from the countdown to a win or a loss, so that followers,
 * pedalling, lap marker and finish are checked together. StartRace stores the mode, seeds the lap
 * draw and builds the field in that order. RaceUntilResult then plays frames with or without taps
 * until a shared result flag appears or the time is up.
 */
#include "race/GuiController.h"
#include "tests/race/RaceField.h"
#include "tests/race/RaceFixture.h"

namespace {
using race_test::RaceFixture;

class FullRaceTest : public RaceFixture {
protected:
    race_test::RaceField field;

    void StartRace(const char* mode, int quickRaceLaps = 1) {
        Mode(mode);
        engine.random().Seed(SeedDrawing(1, 3, quickRaceLaps));
        Build([&](eng::Scene& s) { race_test::BuildRaceField(s, field); });
    }
    // Plays frames, tapping on each when asked, until a result flag is set or `seconds` have passed.
    void RaceUntilResult(bool tapping, double seconds) {
        // The flags are checked before each frame, so a finished race plays no further. Running
        // out of time is not a failure here, so callers have to check the flags: 80 seconds allow
        // 2400 frames.
        for (int i = 0; i < static_cast<int>(seconds * 30) && !GuiControllerState::gameOver &&
                        !GuiControllerState::missionComplete;
             ++i) {
            if (tapping) Tap();
            else Frames(1);
        }
    }
    std::vector<eng::Vec3> OpponentPositions() const {
        std::vector<eng::Vec3> out;
        for (auto* a : field.opponents) out.push_back(a->transform().position());
        return out;
    }
};

TEST_F(FullRaceTest, OpponentsAreHeldUntilGoAndReleasedAtIt) {
    StartRace("QuickRace");
    const auto grid = OpponentPositions();
    // 3.9 seconds is 117 frames, just short of GO at 120; the 0.3 seconds below carry the race
    // past it.
    Seconds(3.9);
    // Compared exactly, because a held follower must not move at all.
    EXPECT_EQ(OpponentPositions(), grid);
    EXPECT_FALSE(Start_timerState::padle_anim);
    Seconds(0.3);
    EXPECT_TRUE(Start_timerState::padle_anim);
    const auto moved = OpponentPositions();
    for (std::size_t i = 0; i < grid.size(); ++i) EXPECT_NE(moved[i], grid[i]) << field.opponents[i]->name();
}

TEST_F(FullRaceTest, TappingThroughATwoLapQuickRaceWins) {
    StartRace("QuickRace", 2);
    Frames(1);
    EXPECT_EQ(field.lapCounter->text, "0/2");
    // The time limit has to fall between the player's first and second finish. Much faster or
    // slower riders would need another value.
    RaceUntilResult(true, 80.0);
    EXPECT_FALSE(GuiControllerState::missionComplete);  // one lap done, one to go
    EXPECT_EQ(field.lapCounter->text, "1/2");
    EXPECT_EQ(field.finish->Lap, 2);
    RaceUntilResult(true, 200.0);
    EXPECT_TRUE(GuiControllerState::missionComplete);
    EXPECT_FALSE(GuiControllerState::gameOver);
    Frames(1);
    EXPECT_EQ(field.lapCounter->text, "2/2");
    EXPECT_GE(Knockout_CycleState::Counter, 5);  // lapped once by the field, which never caught the second lap
    // In a two-lap race the eleventh opponent crossing loses on the last lap, so a win needs
    // fewer.
    EXPECT_LT(Knockout_CycleState::Counter, 11);
    EXPECT_EQ(LogCount("namePlayer Cycle"), 2);
}

TEST_F(FullRaceTest, WithoutTapsTheFieldCrossesFirstAndTheRaceIsLost) {
    StartRace("QuickRace", 1);
    RaceUntilResult(false, 300.0);
    EXPECT_TRUE(GuiControllerState::gameOver);
    EXPECT_FALSE(GuiControllerState::missionComplete);
    EXPECT_EQ(Knockout_CycleState::Counter, 5);
    EXPECT_EQ(LapSystemState::Lnum, 0);
    EXPECT_TRUE(Logged("GameOver"));
}

TEST_F(FullRaceTest, TournamentFinalRacesOnlyTheLastRiderAtItsSpeed) {
    // Saved before the scene is built. With these values and round 5, four opponents are out of
    // the field and Cycle 6 alone is raced and held.
    for (const char* key : {"Cycle 2", "Cycle 3", "Cycle 4", "Cycle 5"}) store.SetInt(key, 1);
    store.SetInt("round", 5);
    StartRace("Tournament");
    Frames(1);
    EXPECT_FLOAT_EQ(field.opponents[4]->speed, 0.0077f);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_FALSE(field.opponents[i]->object().shown());
    EXPECT_FALSE(field.opponents[4]->enabled());  // held until "GO"
    std::vector<eng::SceneObject*> shown;
    engine.FindAllTagged("AICycle", shown);
    EXPECT_EQ(shown.size(), 1u);
    RaceUntilResult(true, 200.0);
    EXPECT_TRUE(GuiControllerState::missionComplete);
    EXPECT_FALSE(GuiControllerState::gameOver);
    // The final is lost at the first opponent crossing, so the player has to arrive before Cycle 6
    // has crossed at all.
    EXPECT_EQ(Knockout_CycleState::Counter, 0);
    EXPECT_EQ(field.lapCounter->text, "1/1");
}

}  // namespace
