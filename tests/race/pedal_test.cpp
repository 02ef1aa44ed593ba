#include <cmath>

#include "rider/PlayerAnimator.h"
#include "rider/PlayerAnimator1.h"
#include "tests/race/RaceFixture.h"

namespace {
using race_test::RaceFixture;

constexpr float kFrame = 1.f / 30.f;  // also the smoothed frame time at a steady 30 frames a second

class PedalTest : public RaceFixture {
protected:
    PlayerAnimator1* rider = nullptr;
    PlayerAnimator* bar = nullptr;
    std::vector<eng::SceneObject*> riderSegments, barSegments;
    std::vector<eng::AudioSource*> cheers;

    void BuildPedals(int cheerSources = 0) {
        Build([&](eng::Scene& s) {
            auto& o = s.CreateObject("Player");
            rider = &o.Attach<PlayerAnimator1>();
            rider->spline = &StraightPath(s, "Track");
            bar = &s.CreateObject("Bar").Attach<PlayerAnimator>();
            for (int i = 0; i < 5; ++i) riderSegments.push_back(&s.CreateObject("seg" + std::to_string(i)));
            for (int i = 0; i < 11; ++i) barSegments.push_back(&s.CreateObject("bar" + std::to_string(i)));
            rider->buttonArray = riderSegments;
            bar->buttonArray = barSegments;
            for (int i = 0; i < cheerSources; ++i) {
                auto& crowd = s.CreateObject("Crowd" + std::to_string(i));
                crowd.setTag("AudioCheer");
                cheers.push_back(&crowd.Attach<eng::AudioSource>());
            }
        });
    }

    static std::string Shown(const std::vector<eng::SceneObject*>& segments) {
        std::string out;
        for (auto* s : segments) out += s->shown() ? '#' : '.';
        return out;
    }

    // Runs frames until the next one holds exactly one fixed step (frames hold 1, 2, 2 steps in turn).
    void AlignToSingleStepFrame() {
        while (engine.time().frameCount() % 3 != 0) Frames(1);
    }

    // The value from which a step that adds `delta` in float ends as close to `target` as it can without
    // passing it (not every float is reachable: the sum rounds).
    static float Before(float target, float delta) {
        float x = target - delta;
        while (x + delta > target) x = std::nextafter(x, -1e9f);
        while (std::nextafter(x, 1e9f) + delta <= target) x = std::nextafter(x, 1e9f);
        return x;
    }
};

TEST_F(PedalTest, ATapRaisesTheMeterByThirteenFrameStepsAndItDrainsOnePerSecond) {
    BuildPedals();
    Frames(1);
    Tap();
    EXPECT_NEAR(rider->counter, 13.f * kFrame, 1e-5f);
    EXPECT_NEAR(bar->counter, 13.f * kFrame, 1e-5f);
    // A finger held down counts once, in the frame it went down.
    engine.input().pointerHeld = true;
    Frames(12);
    EXPECT_NEAR(rider->counter, kFrame, 1e-4f);
    Frames(2);
    EXPECT_LE(rider->counter, 0.f);
    EXPECT_GT(rider->counter, -kFrame);
    const float low = rider->counter;
    Frames(5);  // at or below 0 it no longer drains
    EXPECT_FLOAT_EQ(rider->counter, low);
}

TEST_F(PedalTest, ATapAboveTheCapNeitherRaisesNorDrainsTheMeter) {
    BuildPedals();
    Frames(1);
    rider->counter = 5.2f;
    bar->counter = 5.2f;
    Tap();
    EXPECT_FLOAT_EQ(rider->counter, 5.2f);           // above the cap of 5
    EXPECT_NEAR(bar->counter, 5.2f + 13.f * kFrame, 1e-5f);  // the bar's cap is 11
    rider->counter = 5.f;
    Tap();
    EXPECT_NEAR(rider->counter, 5.f + 13.f * kFrame, 1e-5f);  // at the cap a tap still counts
}

struct IndicatorCase {
    float level;
    const char* rider;  // five segments, '#' shown
    const char* bar;    // eleven segments; nullptr: left as it was
};

TEST_F(PedalTest, IndicatorsFollowTheMeterAfterGo) {
    const IndicatorCase cases[] = {
        {-0.01f, "#....", "#.........."}, {0.f, "#....", "#.........."},  {1.f, "#....", "#.........."},
        {1.01f, ".#...", "##........."},  {3.f, "..#..", "###........"},  {3.01f, "...#.", "####......."},
        {4.f, "...#.", "####......."},    {4.5f, "....#", "#####......"}, {10.5f, "....#", "###########"},
        {11.f, "....#", "###########"},   {11.5f, "....#", nullptr},
    };
    BuildPedals();
    Start_timerState::padle_anim = true;
    Frames(1);
    engine.time().setTimeScale(0.f);  // frame steps of 0: the meter holds the level set here exactly
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        for (auto* s : barSegments) s->SetShown(false);
        barSegments[7]->SetShown(true);  // a pattern no level gives, to see that it is left alone
        const std::string before = Shown(barSegments);
        rider->counter = c.level;
        bar->counter = c.level;
        Frames(1);
        EXPECT_EQ(Shown(riderSegments), c.rider);
        EXPECT_EQ(Shown(barSegments), c.bar ? std::string(c.bar) : before);
    }
}

TEST_F(PedalTest, BeforeGoTheMeterCountsButTheIndicatorIsLeftAsTheSceneSetIt) {
    BuildPedals();
    for (auto* s : riderSegments) s->SetShown(true);
    Frames(1);
    for (int i = 0; i < 10; ++i) Tap();
    EXPECT_GT(rider->counter, 3.f);
    EXPECT_EQ(Shown(riderSegments), "#####");
    Start_timerState::padle_anim = true;
    Frames(1);
    EXPECT_EQ(Shown(riderSegments), "....#");
}

struct BonusCase {
    float effort;    // after the step
    float expected;  // speedAdded after the step
};

TEST_F(PedalTest, EffortPicksTheTapBonus) {
    constexpr float kUnchanged = 0.5f;
    const BonusCase cases[] = {
        {-0.05f, 0.002f}, {0.1f, 0.002f}, {0.15f, 0.003f}, {0.2f, 0.003f},      {0.5f, 0.0035f},
        {0.6f, 0.0035f},  {0.7f, 0.004f}, {0.8f, 0.004f},  {1.0f, 0.0042f},     {1.01f, kUnchanged},
        {4.f, kUnchanged},
    };
    BuildPedals();
    Frames(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "effort " << c.effort);
        AlignToSingleStepFrame();
        // A tap step raises the effort by twice the smoothed frame time; below 0 a step without a tap leaves it.
        const bool tap = c.effort >= 0.f;
        rider->timeGame = tap ? Before(c.effort, 2.f * kFrame) : c.effort;
        bar->timeGame = rider->timeGame;
        rider->speedAdded = bar->speedAdded = kUnchanged;
        if (tap) Tap();
        else Frames(1);
        EXPECT_LE(rider->timeGame, c.effort);
        EXPECT_NEAR(rider->timeGame, c.effort, 1e-6f);
        EXPECT_FLOAT_EQ(rider->speedAdded, c.expected);
        EXPECT_FLOAT_EQ(bar->speedAdded, c.expected);
    }
}

TEST_F(PedalTest, TheEffortStopsRisingAboveFiveAndFallingBelowZero) {
    struct Case {
        float before;
        bool tap;
        float after;
    };
    const Case cases[] = {
        {5.f, true, 5.f + 2.f * kFrame},                          // at the cap a tap step still raises it
        {std::nextafter(5.f, 6.f), true, std::nextafter(5.f, 6.f)},  // just above it, nothing
        {0.f, false, -2.f * kFrame},                                // at 0 a step without a tap still lowers it
        {std::nextafter(0.f, -1.f), false, std::nextafter(0.f, -1.f)},  // just below it, nothing
    };
    BuildPedals();
    Frames(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "effort " << c.before << (c.tap ? ", tap" : ", no tap"));
        AlignToSingleStepFrame();
        for (PedalRider* r : {static_cast<PedalRider*>(rider), static_cast<PedalRider*>(bar)}) r->timeGame = c.before;
        if (c.tap) Tap();
        else Frames(1);
        EXPECT_FLOAT_EQ(rider->timeGame, c.after);
        EXPECT_FLOAT_EQ(bar->timeGame, c.after);
    }
}

TEST_F(PedalTest, TapStepsRaiseTheEffortAndUseThePreviousBonus) {
    BuildPedals();
    Frames(1);
    AlignToSingleStepFrame();
    rider->speed = 0.006f;
    rider->speedAdded = 0.004f;
    rider->timeGame = Before(1.f, 2.f * kFrame);
    const float before = rider->passedTime;
    Tap();
    EXPECT_TRUE(rider->SpeedBool);
    EXPECT_NEAR(rider->passedTime - before, kFrame * (0.006f + 0.004f), 1e-7f);
    EXPECT_FLOAT_EQ(rider->timeGame, 1.f);
    EXPECT_FLOAT_EQ(rider->speedAdded, 0.0042f);
}

TEST_F(PedalTest, SpeedSwapIsAddedIntoTheProgress) {
    BuildPedals();
    Frames(1);
    AlignToSingleStepFrame();
    ExampleState::speedSwap = 0.01f;
    rider->speed = 0.006f;
    rider->speedAdded = 0.004f;
    float before = rider->passedTime;
    Frames(1);  // without a tap it is added whole, not scaled by the frame time
    EXPECT_NEAR(rider->passedTime - before, kFrame * 0.006f + 0.01f, 1e-6f);
    AlignToSingleStepFrame();
    before = rider->passedTime;
    rider->speedAdded = 0.004f;
    Tap();
    EXPECT_NEAR(rider->passedTime - before, kFrame * (0.006f + 0.004f + 0.01f), 1e-6f);
}

TEST_F(PedalTest, ATapStepAboveTheEffortCapKeepsEffortAndBonus) {
    BuildPedals();
    Frames(1);
    AlignToSingleStepFrame();
    for (PedalRider* r : {static_cast<PedalRider*>(rider), static_cast<PedalRider*>(bar)}) {
        r->timeGame = 5.3f;
        r->speedAdded = 0.004f;
        r->speed = 0.3f;
        r->passedTime = 0.5f;
    }
    Tap();
    for (PedalRider* r : {static_cast<PedalRider*>(rider), static_cast<PedalRider*>(bar)}) {
        EXPECT_FLOAT_EQ(r->timeGame, 5.3f);
        EXPECT_FLOAT_EQ(r->speedAdded, 0.004f);
        EXPECT_NEAR(r->passedTime, 0.5f + kFrame * 0.304f, 1e-6f);  // the progress has advanced
    }
    // The rider is still placed, at the progress from before the step.
    EXPECT_NEAR(rider->transform().position().z, 15.f, 1e-3f);
}

TEST_F(PedalTest, TheFirstTapStepUsesTheStartingBonus) {
    BuildPedals();
    Tap();  // the first frame holds one fixed step
    EXPECT_NEAR(rider->passedTime, kFrame * (1.f + 1.f), 1e-6f);
    EXPECT_FLOAT_EQ(rider->speedAdded, 0.002f);  // effort 2/30 picks the first row
}

TEST_F(PedalTest, RiderStandsAtTheProgressBeforeTheStepAndFacesTheOneAfter) {
    BuildPedals();
    rider->speed = 0.3f;  // 0.01 of the path per step
    rider->passedTime = 0.5f;
    rider->speedAdded = 0.f;
    Frames(1);
    EXPECT_NEAR(rider->passedTime, 0.51f, 1e-5f);
    EXPECT_NEAR(rider->transform().position().z, 15.f, 1e-3f);
    Frames(1);
    EXPECT_NEAR(rider->transform().position().z, 15.6f, 1e-3f);  // the two steps of this frame: 0.52 at its second
}

TEST_F(PedalTest, ClampedRiderStaysAtTheEndWhileProgressGrows) {
    BuildPedals();
    rider->speed = 0.6f;
    rider->passedTime = 0.9f;
    Seconds(1.0);
    EXPECT_GT(rider->passedTime, 1.4f);
    EXPECT_NEAR(rider->transform().position().z, 30.f, 1e-3f);
}

TEST_F(PedalTest, PausedGameMovesNothing) {
    BuildPedals();
    Frames(3);
    engine.time().setTimeScale(0.f);
    rider->counter = 1.f;
    const float progress = rider->passedTime;
    Tap();
    Frames(5);
    EXPECT_FLOAT_EQ(rider->counter, 1.f);
    EXPECT_FLOAT_EQ(rider->passedTime, progress);
}

TEST_F(PedalTest, CheeringFallsSilentForEightSecondsOnChoiceZero) {
    engine.random().Seed(SeedDrawing(0, 2, 0));
    BuildPedals(2);
    Seconds(5.9);
    EXPECT_TRUE(cheers[0]->enabled());
    Seconds(0.2);  // the first choice comes 6 s after the start
    EXPECT_FALSE(cheers[0]->enabled());
    EXPECT_FALSE(cheers[1]->enabled());
    Seconds(7.7);
    EXPECT_FALSE(cheers[0]->enabled());
    Seconds(0.2);
    EXPECT_TRUE(cheers[0]->enabled());
    EXPECT_TRUE(cheers[1]->enabled());
}

TEST_F(PedalTest, CheeringStaysOnChoiceOne) {
    engine.random().Seed(SeedDrawing(0, 2, 1));
    BuildPedals(1);
    Seconds(7.0);
    EXPECT_TRUE(cheers[0]->enabled());
}

}  // namespace
