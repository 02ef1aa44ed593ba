/*
 * Counts what one component in a small scene sees of the engine's clock: each fixed step and tick
 * is noted with the step length read inside the hook. The tests run frames at full, zero and half
 * time scale and compare the counts. SetUp loads the scene first, since its builder sets counter.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

using namespace eng;

namespace {
struct StepCounter : Component {
    int fixed = 0, ticks = 0;
    std::vector<float> fixedDt, smooth;
    void FixedTick() override {
        ++fixed;
        // Read inside a fixed step, frameStep gives the fixed 0.02 s, not the frame's length.
        fixedDt.push_back(engine().time().frameStep());
    }
    void Tick() override {
        ++ticks;
        smooth.push_back(engine().time().smoothedFrameStep());
    }
};

struct ClockTest : ::testing::Test {
    Engine engine;
    StepCounter* counter = nullptr;
    void SetUp() override {
        engine.RegisterScene("T", [this](Scene& s) { counter = &s.CreateObject("c").Attach<StepCounter>(); });
        engine.LoadScene("T");
    }
};
}  // namespace

TEST_F(ClockTest, ThreeFramesAlwaysHoldFiveFixedSteps) {
    // In units of 1/150 s a frame is 5 and a fixed step 3, so steps fall due at 3, then 6 and 9,
    // then 12 and 15: 1, 2, 2, and the pattern repeats.
    const int perFrame[] = {1, 2, 2, 1, 2, 2};
    int total = 0;
    for (int expected : perFrame) {
        const int before = counter->fixed;
        engine.Frame();
        EXPECT_EQ(counter->fixed - before, expected);
        total += expected;
    }
    for (int i = 0; i < 2994; ++i) engine.Frame();
    EXPECT_EQ(counter->fixed, 5000);  // 3000 frames, 100 s, exact
    for (float dt : counter->fixedDt) ASSERT_EQ(dt, 0.02f);
}

TEST_F(ClockTest, TimeScaleZeroStopsFixedStepsAndDecaysSmoothedTime) {
    engine.Frame();
    EXPECT_EQ(counter->smooth.back(), 1.f / 30.f);  // a steady rate leaves it exact
    engine.time().setTimeScale(0);
    const int fixedBefore = counter->fixed;
    for (int i = 0; i < 30; ++i) engine.Frame();
    EXPECT_EQ(counter->fixed, fixedBefore);
    EXPECT_EQ(counter->ticks, 31);  // frames still run
    EXPECT_EQ(engine.time().frameStep(), 0.f);
    EXPECT_LT(counter->smooth.back(), 0.0001f);
    EXPECT_GT(counter->smooth.back(), 0.f);
    engine.time().setTimeScale(1);
    for (int i = 0; i < 60; ++i) engine.Frame();
    EXPECT_NEAR(counter->smooth.back(), 1.f / 30.f, 1e-6f);
}

TEST_F(ClockTest, HalfSpeedRunsHalfTheSteps) {
    // 60 frames at half of 1/30 s make 1 s of game time, which holds 50 steps.
    engine.time().setTimeScale(0.5f);
    for (int i = 0; i < 60; ++i) engine.Frame();
    EXPECT_EQ(counter->fixed, 50);
    EXPECT_DOUBLE_EQ(engine.time().time(), 1.0);
}
