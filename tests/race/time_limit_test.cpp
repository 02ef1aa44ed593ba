/*
 * Runs the race's countdown frame by frame, at 30 frames a second, and checks what it leaves
 * behind: the label, the sounds, the reason for losing and the end of the race. The time left
 * lives in shared static state, so a test sets it before building the scene and reads it back
 * after the frames. BuildTimer makes the label, the timer and its speaker and, when given a table,
 * a RaceTimeLimit that overwrites the start value as the scene wakes. Losing comes in two steps:
 * the reason is set first and gameOver follows 0.75 s later.
 */
#include "race/BombDisposeTimer.h"
#include "race/GuiController.h"
#include "race/RaceTimeLimit.h"
#include "tests/race/RaceFixture.h"

namespace {
using race_test::RaceFixture;

class TimeLimitTest : public RaceFixture {
protected:
    BombDisposeTimer* timer = nullptr;
    eng::Text* label = nullptr;
    eng::AudioSource* speaker = nullptr;

    void BuildTimer(const std::vector<float>& secondsByLevel = {}) {
        Build([&](eng::Scene& s) {
            label = &s.CreateObject("Countdown").Attach<eng::Text>();
            auto& o = s.CreateObject("Time limit");
            timer = &o.Attach<BombDisposeTimer>();
            speaker = &o.Attach<eng::AudioSource>();
            timer->countdownTotalText = label;
            // One clip in each list, so a name in the speaker's played list tells which of the
            // three sounds was started.
            timer->sound = {"tick"};
            timer->hurryUpSound = {"hurry"};
            timer->timeUpSound = {"timeup"};
            // Without a table no RaceTimeLimit exists, and the activationTime the test has set
            // stands.
            if (!secondsByLevel.empty())
                s.CreateObject("Limit").Attach<RaceTimeLimit>().secondsByLevel = secondsByLevel;
        });
    }
    int Played(const std::string& clip) const {
        return static_cast<int>(std::count(speaker->played.begin(), speaker->played.end(), clip));
    }
};

TEST_F(TimeLimitTest, CountsDownFromTenAndEndsTheRaceWithTimeOver) {
    BombDisposeTimerState::activationTime = 10.f;
    BuildTimer();
    std::vector<std::string> labels;
    // -1 means not seen yet; each variable keeps the first frame at which its event was visible.
    // The end is expected near frame 323, so the cap of 400 only stops a race that fails to end.
    long firstHurry = -1, reasonAt = -1, gameOverAt = -1;
    for (int frame = 1; frame <= 400 && gameOverAt < 0; ++frame) {
        Frames(1);
        // Only changes are recorded, so a label held for 30 frames gives one entry, and one that
        // jumped back would show up as an extra entry.
        if (labels.empty() || labels.back() != label->text) labels.push_back(label->text);
        if (firstHurry < 0 && Played("hurry") > 0) firstHurry = frame;
        if (reasonAt < 0 && GuiControllerState::strGameOverReason == "Time Over!") reasonAt = frame;
        if (GuiControllerState::gameOver) gameOverAt = frame;
    }
    const std::vector<std::string> expected = {"10s", "9s", "8s", "7s", "6s", "5s", "4s", "3s", "2s", "1s", "0s"};
    EXPECT_EQ(labels, expected);
    // The warning as soon as t <= 6: 4 s of frames in. Ticks about once a second while t > 1.
    EXPECT_NEAR(firstHurry, 121, 1);
    EXPECT_EQ(Played("hurry"), 1);
    // From 6 s down to just above 1 s, at about one a second: near 6, 5, 4, 3 and 2.
    EXPECT_EQ(Played("tick"), 5);
    EXPECT_EQ(Played("timeup"), 1);
    EXPECT_NEAR(reasonAt, 300, 1);
    // 0.75 s is 22.5 frames, so the tolerance of one accepts either 22 or 23.
    EXPECT_NEAR(gameOverAt - reasonAt, 0.75 * 30, 1);
    EXPECT_EQ(label->text, "0s");
    EXPECT_EQ(BombDisposeTimerState::activationTime, 0.f);
}

TEST_F(TimeLimitTest, StartingAtSixWarnsAndTicksOnTheFirstFrame) {
    BombDisposeTimerState::activationTime = 6.f;
    BuildTimer();
    Frames(1);
    EXPECT_EQ(Played("hurry"), 1);
    EXPECT_EQ(Played("tick"), 1);
    EXPECT_TRUE(timer->soundController);
    // One frame has already gone by, yet the label still reads 6: it shows the time as it was
    // before this frame's step was taken off.
    EXPECT_EQ(label->text, "6s");
    Seconds(1.1);  // the next tick starts on the first frame after the previous one has played out
    EXPECT_EQ(Played("tick"), 2);
}

TEST_F(TimeLimitTest, AWinFreezesTheTimeLeftAndTheLabel) {
    BombDisposeTimerState::activationTime = 20.f;
    BuildTimer();
    Seconds(2.5);
    GuiControllerState::missionComplete = true;
    const float left = BombDisposeTimerState::activationTime;
    // Longer than the 17.5 s left, so a timer that kept running would have ended the race by now.
    Seconds(30.0);
    EXPECT_EQ(BombDisposeTimerState::activationTime, left);
    EXPECT_EQ(label->text, "17s");
    EXPECT_FALSE(GuiControllerState::gameOver);
    EXPECT_FALSE(GuiControllerState::strGameOverReason.has_value());
}

TEST_F(TimeLimitTest, PauseStopsTheTime) {
    BombDisposeTimerState::activationTime = 20.f;
    BuildTimer();
    Frames(1);
    engine.time().setTimeScale(0.f);
    const float left = BombDisposeTimerState::activationTime;
    Frames(100);
    EXPECT_EQ(BombDisposeTimerState::activationTime, left);
}

TEST_F(TimeLimitTest, WithoutAStartValueTheRaceIsLostAtOnce) {
    BombDisposeTimerState::activationTime = 0.f;  // what the previous race left
    BuildTimer();
    Frames(1);
    EXPECT_EQ(label->text, "0s");
    EXPECT_EQ(GuiControllerState::strGameOverReason, "Time Over!");
    // The reason is there after one frame, but the race is not over until the delay has passed;
    // 0.8 s is just beyond it.
    EXPECT_FALSE(GuiControllerState::gameOver);
    Seconds(0.8);
    EXPECT_TRUE(GuiControllerState::gameOver);
    EXPECT_EQ(Played("timeup"), 1);
}

TEST_F(TimeLimitTest, StartSetsNoDetectionsAndLeavesTheTime) {
    BombDisposeTimerState::noOfDetections = 3;
    BombDisposeTimerState::activationTime = 50.f;
    BuildTimer();
    Frames(1);
    EXPECT_EQ(BombDisposeTimerState::noOfDetections, 0);
    // The start clears the detections but keeps the 50 s, from which the first frame then takes
    // its 1/30 s.
    EXPECT_NEAR(BombDisposeTimerState::activationTime, 50.f - 1.f / 30.f, 1e-4f);
}

struct LimitCase {
    int level;  // saved "SelectLevel"
    float expected;
};

TEST_F(TimeLimitTest, TheRaceLimitComesFromTheLevelTableBeforeTheFirstFrame) {
    // An index outside the table takes the nearest entry: 3 and 8 give the last, 70, and -1 gives
    // the first, 90.
    const LimitCase cases[] = {{0, 90.f}, {2, 70.f}, {3, 70.f}, {8, 70.f}, {-1, 90.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Cleared for each case, since several neighbours expect the same 70 and a value left from
        // the case before would pass.
        BombDisposeTimerState::activationTime = 0.f;
        store.SetInt("SelectLevel", c.level);
        BuildTimer({90.f, 80.f, 70.f});
        // Set as the scene wakes: already in place before any frame runs.
        EXPECT_EQ(BombDisposeTimerState::activationTime, c.expected);
        Frames(1);
        EXPECT_FALSE(GuiControllerState::strGameOverReason.has_value());
    }
}

TEST_F(TimeLimitTest, AnEmptyLevelTableIsReported) {
    Build([](eng::Scene& s) { s.CreateObject("Limit").Attach<RaceTimeLimit>(); });
    EXPECT_TRUE(Logged("RaceTimeLimit on \"Limit\": secondsByLevel is empty, the time limit is not set"));
}

}  // namespace
