// Objects and components live in their scene's pools: these cases hold pointers across everything that makes
// a pool hand out memory (growth, destroying, copies during a pass, another scene's unload) and check that each
// pointer still reaches its own object with its own values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

using namespace eng;

namespace {

// Counts its ticks; `value` tells one component from another.
struct Counter : Component {
    int value = 0;
    int ticks = 0;
    void Tick() override { ++ticks; }
};

// Writes its lifetime's ends into a journal, to see the order they come in.
struct Lifetime : Component {
    static inline std::vector<std::string>* journal = nullptr;
    std::string label;
    Lifetime() = default;
    Lifetime(const Lifetime& o) : Component(o), label(o.label + "'") {}
    ~Lifetime() override {
        if (journal) journal->push_back(label);
    }
};

// Each frame copies its template and makes a new object of its own, and destroys the copy it made before last.
struct Spawner : Component {
    SceneObject* original = nullptr;
    std::vector<SceneObject*> made;
    void Tick() override {
        SceneObject& copy = engine().Copy(*original);
        Counter& counter = *copy.Find<Counter>();
        counter.value = static_cast<int>(made.size());
        counter.ticks = 0;  // copied from the original's
        made.push_back(&copy);
        engine().CreateObject("fresh").Attach<Counter>().value = -1;
        if (made.size() > 2) engine().Destroy(*made[made.size() - 3]);
    }
};

Counter& MakeCounter(Scene& s, const std::string& name, int value) {
    auto& c = s.CreateObject(name).Attach<Counter>();
    c.value = value;
    return c;
}

}  // namespace

// Every chunk size a pool goes through is crossed; the first object and component stay where they were made.
TEST(ObjectMemory, PointersStayValidAsTheScenesPoolsGrow) {
    Engine engine;
    SceneObject* first = nullptr;
    Counter* firstCounter = nullptr;
    engine.RegisterScene("T", [&](Scene& s) {
        firstCounter = &MakeCounter(s, "first", 42);
        first = &firstCounter->object();
    });
    engine.LoadScene("T");
    std::vector<Counter*> counters{firstCounter};
    for (int i = 1; i < 1500; ++i) counters.push_back(&MakeCounter(engine.scene(), "n" + std::to_string(i), i));
    engine.Frame();
    engine.Frame();
    EXPECT_EQ(first->name(), "first");
    EXPECT_EQ(&first->transform, &firstCounter->transform());
    EXPECT_EQ(engine.scene().objects().front().get(), first);
    for (int i = 0; i < 1500; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(counters[i]->value, i == 0 ? 42 : i);
        ASSERT_EQ(counters[i]->ticks, 2);
        ASSERT_EQ(engine.scene().objects()[i]->components().front().get(), counters[i]);
    }
}

// A destroyed object keeps its memory, its name and its components' values until the scene unloads: what is
// made after it, outside a frame or inside one, gets memory of its own.
TEST(ObjectMemory, ADestroyedObjectsMemoryIsNotGivenToANewOne) {
    Engine engine;
    Counter* gone = nullptr;
    Counter* goneInFrame = nullptr;
    engine.RegisterScene("T", [&](Scene& s) {
        gone = &MakeCounter(s, "gone", 7);
        goneInFrame = &MakeCounter(s, "goneInFrame", 8);
    });
    engine.LoadScene("T");
    engine.Frame();
    engine.Destroy(gone->object());
    Counter& after = MakeCounter(engine.scene(), "after", 9);
    engine.Destroy(goneInFrame->object());
    Counter& whileQueued = MakeCounter(engine.scene(), "whileQueued", 10);
    engine.Frame();
    Counter& afterFlush = MakeCounter(engine.scene(), "afterFlush", 11);
    engine.Frame();

    const std::vector<Counter*> made{&after, &whileQueued, &afterFlush};
    for (Counter* dead : {gone, goneInFrame}) {
        EXPECT_TRUE(dead->object().destroyed());
        for (Counter* c : made) {
            EXPECT_NE(c, dead);
            EXPECT_NE(&c->object(), &dead->object());
        }
    }
    EXPECT_EQ(gone->object().name(), "gone");
    EXPECT_EQ(gone->value, 7);
    EXPECT_EQ(gone->ticks, 1);
    EXPECT_EQ(goneInFrame->object().name(), "goneInFrame");
    EXPECT_EQ(goneInFrame->value, 8);
    EXPECT_EQ(after.value, 9);
    EXPECT_EQ(afterFlush.value, 11);
    EXPECT_EQ(after.ticks, 2);
    EXPECT_EQ(afterFlush.ticks, 1);
}

// Copies and new objects made in a type's pass, with old ones destroyed meanwhile, for long enough that the
// pools grow during passes: each new one ticks from the next frame, none is skipped or ticked twice.
TEST(ObjectMemory, ObjectsMadeAndDestroyedDuringPassesTickFromTheNextFrame) {
    Engine engine;
    Spawner* spawner = nullptr;
    engine.RegisterScene("T", [&](Scene& s) {
        auto& original = MakeCounter(s, "original", -2).object();
        auto& o = s.CreateObject("spawner");
        spawner = &o.Attach<Spawner>();
        spawner->original = &original;
    });
    engine.LoadScene("T");
    constexpr int kFrames = 300;
    for (int i = 0; i < kFrames; ++i) engine.Frame();
    ASSERT_EQ(spawner->made.size(), static_cast<std::size_t>(kFrames));
    for (int i = 0; i < kFrames; ++i) {
        SCOPED_TRACE(i);
        const Counter& c = *spawner->made[i]->Find<Counter>();
        ASSERT_EQ(c.value, i);
        // Made in frame i + 1, ticking from i + 2; destroyed at the end of frame i + 3 unless among the last two.
        const int expected = i >= kFrames - 2 ? kFrames - i - 1 : 2;
        ASSERT_EQ(c.ticks, expected);
        ASSERT_EQ(spawner->made[i]->destroyed(), i < kFrames - 2);
    }
    int fresh = 0;
    for (const auto& o : engine.scene().objects())
        if (o->name() == "fresh") {
            ASSERT_EQ(o->Find<Counter>()->value, -1);
            ASSERT_EQ(o->Find<Counter>()->ticks, kFrames - fresh - 1);
            ++fresh;
        }
    EXPECT_EQ(fresh, kFrames);
}

// Two engines, each with a scene of the same types: one scene going (for another, or with its engine) must
// leave the other's objects and components where and as they are.
TEST(ObjectMemory, AScenesUnloadLeavesAnotherScenesObjectsAlone) {
    auto stays = std::make_unique<Engine>();
    std::vector<Counter*> kept;
    stays->RegisterScene("Stays", [&](Scene& s) {
        for (int i = 0; i < 40; ++i) kept.push_back(&MakeCounter(s, "kept" + std::to_string(i), 1000 + i));
    });
    stays->LoadScene("Stays");
    {
        Engine goes;
        int round = 0;
        goes.RegisterScene("Goes", [&](Scene& s) {
            for (int i = 0; i < 40; ++i) MakeCounter(s, "goes" + std::to_string(i), -round);
        });
        for (round = 0; round < 3; ++round) {
            goes.LoadScene("Goes");  // unloads the scene before
            goes.Frame();
            stays->Frame();
        }
        for (const auto& o : goes.scene().objects()) EXPECT_EQ(o->Find<Counter>()->value, -2);
    }
    stays->Frame();
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kept[i]->value, 1000 + i);
        EXPECT_EQ(kept[i]->ticks, 4);
        EXPECT_EQ(kept[i]->object().name(), "kept" + std::to_string(i));
        EXPECT_EQ(&kept[i]->object().scene(), &stays->scene());
    }
}

// Components end when their scene unloads: objects in the order they were made, copies and destroyed ones
// among them, and each object's components in the order they were attached, whatever their types.
TEST(ObjectMemory, AnUnloadEndsComponentsInCreationAndAttachOrder) {
    std::vector<std::string> journal;
    Lifetime::journal = &journal;
    {
        Engine engine;
        const auto attach = [](SceneObject& o, const char* label) { o.Attach<Lifetime>().label = label; };
        engine.RegisterScene("T", [&](Scene& s) {
            auto& a = s.CreateObject("a");
            attach(a, "a1");
            a.Attach<Counter>();
            attach(a, "a2");
            auto& b = s.CreateObject("b");
            attach(b, "b1");
            attach(s.CreateObject("child", &a), "a.child");
        });
        engine.RegisterScene("Empty", [](Scene&) {});
        engine.LoadScene("T");
        engine.Frame();
        engine.Copy(*engine.scene().Find("b"));
        engine.Destroy(*engine.scene().Find("b"));
        attach(*engine.scene().Find("a"), "a3");
        engine.Frame();
        EXPECT_TRUE(journal.empty()) << "a destroyed object's components end with the scene, not before";
        engine.LoadScene("Empty");
    }
    Lifetime::journal = nullptr;
    EXPECT_EQ(journal, (std::vector<std::string>{"a1", "a2", "a3", "b1", "a.child", "b1'"}));
}
