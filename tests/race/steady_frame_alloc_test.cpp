// A race frame in steady state allocates nothing: operator new is counted while the field races.
#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/race/RaceField.h"
#include "race/GuiController.h"
#include "tests/race/RaceFixture.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

class SteadyFrameTest : public race_test::RaceFixture {};

TEST_F(SteadyFrameTest, ARacingFieldAllocatesNothingPerFrame) {
    for (const char* mode : {"QuickRace", "Tournament"}) {
        SCOPED_TRACE(mode);
        Mode(mode);
        store.SetInt("round", 1);
        race_test::RaceField field;
        const long atBuild = g_allocations.load();
        Build([&](eng::Scene& s) { race_test::BuildRaceField(s, field); });
        ASSERT_GT(g_allocations.load(), atBuild);  // the count does see allocations
        // Past "GO" and the first crowd-sound choice (6 s); the next comes at 16 s and the first boost pad later.
        for (int i = 0; i < 7 * 30; ++i) Tap();
        ASSERT_TRUE(Start_timerState::padle_anim);
        const long before = g_allocations.load();
        for (int i = 0; i < 6 * 30; ++i) {
            if (i % 3 != 2) engine.input().pointerDown = true;  // taps on two frames of three
            engine.Frame();
        }
        const long allocated = g_allocations.load() - before;
        EXPECT_EQ(allocated, 0);
        EXPECT_FALSE(GuiControllerState::missionComplete || GuiControllerState::gameOver);
    }
}

}  // namespace
