/*
 * Steps an engine frame by frame and checks that delayed calls, repeating calls, sequences and
 * delayed destruction follow game time. The fixture registers a component's methods by name and
 * loads a scene that attaches it; the tests then schedule work on that component, run frames and
 * read back what it recorded. The expected numbers rest on 30 frames making one second of game
 * time, so another default step would break them.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

using namespace eng;

namespace {
struct Clockwork : Component {
    std::vector<std::pair<std::string, long>> calls;
    int ticks = 0;
    void Tick() override { ++ticks; }
    void Note(const char* n) { calls.emplace_back(n, engine().time().frameCount()); }
    void Chime() { Note("Chime"); }
    void Once() { Note("Once"); }
    void CancelChimes() {
        Note("CancelChimes");
        CancelCalls("Chime");
    }
    int Count(const std::string& n) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](auto& c) { return c.first == n; }));
    }
    // The two waits add up to 1.5 s, or 45 frames. The coroutine holds just the pointer, so the
    // vector must outlive the sequence.
    Sequence Steps(std::vector<std::string>* out) {
        out->push_back("begin");
        co_await Wait{0.5f};
        out->push_back("half");
        co_await Wait{1.f};
        out->push_back("end");
    }
    Sequence Forever(int* n) {
        for (;;) {
            ++*n;
            co_await NextFrame{};
        }
    }
};

struct SchedulingTest : ::testing::Test {
    Engine engine;
    Clockwork* cw = nullptr;
    void SetUp() override {
        // The registry is global while the engine is new for each test, so the same names are
        // registered again before each one. CallLater and CallEvery take these strings.
        TypeRegistry::Global()
            .Add<Clockwork>("Clockwork")
            .Method("Chime", &Clockwork::Chime)
            .Method("Once", &Clockwork::Once)
            .Method("CancelChimes", &Clockwork::CancelChimes);
        // The builder sets cw while LoadScene runs, so cw is null until then.
        engine.RegisterScene("T", [this](Scene& s) { cw = &s.CreateObject("cw").Attach<Clockwork>(); });
        engine.RegisterScene("Other", [](Scene& s) { s.CreateObject("x"); });
        engine.LoadScene("T");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame();
    }
};
}  // namespace

TEST_F(SchedulingTest, RepeatingCallsKeepTheirIntervalOnGameTime) {
    cw->CallEvery("Chime", 1.f, 0.5f);
    Frames(90);  // 3 s: calls at 1.0, 1.5, 2.0, 2.5, 3.0
    EXPECT_EQ(cw->Count("Chime"), 5);
    EXPECT_EQ(cw->calls.front().second, 30);
    EXPECT_TRUE(cw->HasCallPending("Chime"));
    cw->CancelCalls("Chime");
    Frames(60);
    EXPECT_EQ(cw->Count("Chime"), 5);
}

TEST_F(SchedulingTest, ACallMayCancelOthersDueInTheSamePass) {
    cw->CallLater("CancelChimes", 1.f);
    cw->CallLater("Chime", 1.f);  // same due time, scheduled later: cancelled before it runs
    cw->CallLater("Once", 1.f);
    Frames(31);
    EXPECT_EQ(cw->Count("CancelChimes"), 1);
    EXPECT_EQ(cw->Count("Chime"), 0);
    EXPECT_EQ(cw->Count("Once"), 1);
}

TEST_F(SchedulingTest, UnknownMethodNamesTheComponentAndObject) {
    try {
        // The name is checked when the call is scheduled: the throw is expected here, with no
        // frame run.
        cw->CallLater("Nope", 1.f);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"cw\""), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Nope"), std::string::npos);
    }
}

TEST_F(SchedulingTest, AnEndedSequencesFrameServesTheNextOneOfItsSize) {
    std::vector<std::string> seen;
    void* ended = nullptr;
    for (int run = 0; run < 3; ++run) {
        cw->RunSequence(cw->Steps(&seen));
        Frames(60);
        ASSERT_EQ(seen.back(), "end");
        // Release hands the coroutine over to the test, which has to destroy it itself.
        Sequence::Handle next = cw->Steps(&seen).Release();
        // The first run has no earlier address to compare with.
        if (Sequence::kFramesKept && run > 0) {
            EXPECT_EQ(next.address(), ended);
        }
        ended = next.address();
        next.destroy();
    }
}

TEST_F(SchedulingTest, SequenceStandsStillWhilePausedAndResumesOnGameTime) {
    std::vector<std::string> seen;
    cw->RunSequence(cw->Steps(&seen));
    EXPECT_EQ(seen, (std::vector<std::string>{"begin"}));
    Frames(10);
    engine.time().setTimeScale(0);
    Frames(100);
    EXPECT_EQ(seen.size(), 1u);
    engine.time().setTimeScale(1);
    // The 10 frames before the pause and these 5 make 15, or 0.5 s; the 100 paused frames count
    // for nothing.
    Frames(5);
    EXPECT_EQ(seen.back(), "half");
    Frames(30);
    EXPECT_EQ(seen.back(), "end");
}

TEST_F(SchedulingTest, SceneLoadEndsCallsAndSequencesButKeepsNothingDangling) {
    int n = 0;
    cw->RunSequence(cw->Forever(&n));
    cw->CallEvery("Chime", 0.f, 0.1f);
    Frames(3);
    // One step on starting, before any frame, then one in each of the 3 frames.
    EXPECT_EQ(n, 4);
    engine.LoadScene("Other");
    EXPECT_EQ(engine.sequenceCount(), 0u);
    EXPECT_EQ(engine.scheduledCount(), 0u);
    Frames(3);
    EXPECT_EQ(n, 4);
}

TEST_F(SchedulingTest, DisabledComponentKeepsItsCallsButNotItsTicks) {
    cw->CallLater("Once", 0.2f);
    Frames(1);
    ASSERT_EQ(cw->ticks, 1);
    cw->setEnabled(false);
    // 0.2 s is 6 frames, so the call falls due after the component was disabled.
    Frames(10);
    EXPECT_EQ(cw->Count("Once"), 1);
    EXPECT_EQ(cw->ticks, 1);
}

TEST_F(SchedulingTest, DelayedDestroyWaitsForGameTime) {
    SceneObject& obj = cw->object();
    engine.Destroy(obj, 1.f);
    Frames(29);
    EXPECT_FALSE(obj.destroyed());
    Frames(1);
    EXPECT_TRUE(obj.destroyed());
    EXPECT_EQ(engine.Find("cw"), nullptr);
}
