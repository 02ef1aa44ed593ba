// A race frame in steady state allocates nothing: operator new is counted while the field races.

#include "tests/race/RaceField.h"
#include "race/GuiController.h"
#include "tests/race/RaceFixture.h"
#include "tests/support/CountedNew.h"

namespace {

class SteadyFrameTest : public race_test::RaceFixture {};

TEST_F(SteadyFrameTest, ARacingFieldAllocatesNothingPerFrame) {
    for (const char* mode : {"QuickRace", "Tournament"}) {
        SCOPED_TRACE(mode);
        Mode(mode);
        store.SetInt("round", 1);
        race_test::RaceField field;
        const long atBuild = counted_new::Allocations();
        Build([&](eng::Scene& s) { race_test::BuildRaceField(s, field); });
        ASSERT_GT(counted_new::Allocations(), atBuild);  // the count does see allocations
        // Past "GO" and the first crowd-sound choice (6 s); the next comes at 16 s and the first boost pad later.
        for (int i = 0; i < 7 * 30; ++i) Tap();
        ASSERT_TRUE(Start_timerState::padle_anim);
        const long before = counted_new::Allocations();
        for (int i = 0; i < 6 * 30; ++i) {
            if (i % 3 != 2) engine.input().pointerDown = true;  // taps on two frames of three
            engine.Frame();
        }
        const long allocated = counted_new::Allocations() - before;
        EXPECT_EQ(allocated, 0);
        EXPECT_FALSE(GuiControllerState::missionComplete || GuiControllerState::gameOver);
    }
}

}  // namespace
