#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

using namespace eng;

namespace {
struct Clockwork : Component {
    std::vector<std::pair<std::string, long>> calls;
    void Note(const char* n) { calls.emplace_back(n, engine().time().frameCount()); }
    void Tick() { Note("Tick"); }
    void Once() { Note("Once"); }
    void CancelTicks() {
        Note("CancelTicks");
        CancelInvoke("Tick");
    }
    int Count(const std::string& n) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](auto& c) { return c.first == n; }));
    }
    Routine Steps(std::vector<std::string>* out) {
        out->push_back("begin");
        co_await WaitForSeconds{0.5f};
        out->push_back("half");
        co_await WaitForSeconds{1.f};
        out->push_back("end");
    }
    Routine Forever(int* n) {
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
        TypeRegistry::Global()
            .Add<Clockwork>("Clockwork")
            .Method("Tick", &Clockwork::Tick)
            .Method("Once", &Clockwork::Once)
            .Method("CancelTicks", &Clockwork::CancelTicks);
        engine.RegisterScene("T", [this](Scene& s) { cw = &s.CreateObject("cw").AddComponent<Clockwork>(); });
        engine.RegisterScene("Other", [](Scene& s) { s.CreateObject("x"); });
        engine.LoadScene("T");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame();
    }
};
}  // namespace

TEST_F(SchedulingTest, RepeatingCallsKeepTheirIntervalOnGameTime) {
    cw->InvokeRepeating("Tick", 1.f, 0.5f);
    Frames(90);  // 3 s: calls at 1.0, 1.5, 2.0, 2.5, 3.0
    EXPECT_EQ(cw->Count("Tick"), 5);
    EXPECT_EQ(cw->calls.front().second, 30);
    EXPECT_TRUE(cw->IsInvoking("Tick"));
    cw->CancelInvoke("Tick");
    Frames(60);
    EXPECT_EQ(cw->Count("Tick"), 5);
}

TEST_F(SchedulingTest, ACallMayCancelOthersDueInTheSamePass) {
    cw->Invoke("CancelTicks", 1.f);
    cw->Invoke("Tick", 1.f);  // same due time, scheduled later: cancelled before it runs
    cw->Invoke("Once", 1.f);
    Frames(31);
    EXPECT_EQ(cw->Count("CancelTicks"), 1);
    EXPECT_EQ(cw->Count("Tick"), 0);
    EXPECT_EQ(cw->Count("Once"), 1);
}

TEST_F(SchedulingTest, UnknownMethodNamesTheComponentAndObject) {
    try {
        cw->Invoke("Nope", 1.f);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"cw\""), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Nope"), std::string::npos);
    }
}

TEST_F(SchedulingTest, SequenceStandsStillWhilePausedAndResumesOnGameTime) {
    std::vector<std::string> seen;
    cw->StartCoroutine(cw->Steps(&seen));
    EXPECT_EQ(seen, (std::vector<std::string>{"begin"}));
    Frames(10);
    engine.time().setTimeScale(0);
    Frames(100);
    EXPECT_EQ(seen.size(), 1u);
    engine.time().setTimeScale(1);
    Frames(5);
    EXPECT_EQ(seen.back(), "half");
    Frames(30);
    EXPECT_EQ(seen.back(), "end");
}

TEST_F(SchedulingTest, SceneLoadEndsCallsAndSequencesButKeepsNothingDangling) {
    int n = 0;
    cw->StartCoroutine(cw->Forever(&n));
    cw->InvokeRepeating("Tick", 0.f, 0.1f);
    Frames(3);
    EXPECT_EQ(n, 4);
    engine.LoadScene("Other");
    EXPECT_EQ(engine.routineCount(), 0u);
    EXPECT_EQ(engine.scheduledCount(), 0u);
    Frames(3);
    EXPECT_EQ(n, 4);
}

TEST_F(SchedulingTest, DisabledComponentKeepsItsCallsButNotItsUpdates) {
    cw->Invoke("Once", 0.2f);
    cw->setEnabled(false);
    Frames(10);
    EXPECT_EQ(cw->Count("Once"), 1);
}

TEST_F(SchedulingTest, DelayedDestroyWaitsForGameTime) {
    GameObject& obj = cw->gameObject();
    engine.Destroy(obj, 1.f);
    Frames(29);
    EXPECT_FALSE(obj.destroyed());
    Frames(1);
    EXPECT_TRUE(obj.destroyed());
    EXPECT_EQ(engine.Find("cw"), nullptr);
}
