#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"

using namespace eng;

namespace {

// Records every hook it receives into a shared journal.
struct Recorder : Component {
    static inline std::vector<std::string>* journal = nullptr;
    std::string tag;
    std::function<void(Recorder&)> onTick;
    void Note(const char* what) const {
        if (journal) journal->push_back(tag + ":" + what);
    }
    void Wake() override { Note("wake"); }
    void Enabled() override { Note("enable"); }
    void Begin() override { Note("begin"); }
    void Tick() override {
        Note("tick");
        if (onTick) onTick(*this);
    }
    void FixedTick() override { Note("fixed"); }
    void Disabled() override { Note("disable"); }
    void Destroyed() override { Note("destroy"); }
    void Ping() { Note("ping"); }
};

struct EntryCount : Component {
    int entered = 0;
    void TriggerEntered(Collider&) override { ++entered; }
};

// A change made for one frame and undone, and the entries it must cause.
struct AwayAndBack {
    const char* what;
    std::function<void()> away, back;  // each for one frame; an empty `away` changes nothing
    int newEntries;
};

struct Fixture : ::testing::Test {
    std::vector<std::string> journal;
    Engine engine;
    void SetUp() override {
        Recorder::journal = &journal;
        TypeRegistry::Global().Add<Recorder>("Recorder").Method("Ping", &Recorder::Ping);
    }
    void TearDown() override { Recorder::journal = nullptr; }
    Recorder& Make(Scene& s, const char* name, SceneObject* parent = nullptr) {
        auto& o = s.CreateObject(name, parent);
        auto& r = o.Attach<Recorder>();
        r.tag = name;
        return r;
    }
    void Load(SceneBuilder b) {
        engine.RegisterScene("T", std::move(b));
        engine.LoadScene("T");
    }
    long Count(const std::string& entry) const { return std::count(journal.begin(), journal.end(), entry); }
    // A trigger box at the origin that counts what enters it.
    static EntryCount& Gate(Scene& s, Vec3 size, BoxCollider** box = nullptr) {
        auto& g = s.CreateObject("gate");
        auto& b = g.Attach<BoxCollider>();
        b.setTrigger(true);
        b.setSize(size);
        if (box) *box = &b;
        return g.Attach<EntryCount>();
    }
    // A body, a sphere of a quarter metre, on an object of its own `x` along x.
    static SphereCollider& Rider(Scene& s, float x) {
        auto& r = s.CreateObject("rider");
        r.transform.setLocalPosition({x, 0, 0});
        auto& sphere = r.Attach<SphereCollider>();
        sphere.setRadius(0.25f);
        return sphere;
    }
    // From a pair that touches: each case's change, then the entries counted by `hits` once it is undone.
    void PlayAwayAndBack(const std::vector<AwayAndBack>& cases, const EntryCount& hits) {
        engine.Frame();
        ASSERT_EQ(hits.entered, 1);
        for (const AwayAndBack& c : cases) {
            SCOPED_TRACE(c.what);
            const int before = hits.entered;
            if (c.away) c.away();
            engine.Frame();
            if (c.back) c.back();
            for (int i = 0; i < 3; ++i) engine.Frame();
            EXPECT_EQ(hits.entered, before + c.newEntries);
        }
    }
};

}  // namespace

TEST_F(Fixture, HooksRunInTheStatedOrder) {
    Load([&](Scene& s) { Make(s, "a"); });
    EXPECT_EQ(journal, (std::vector<std::string>{"a:wake", "a:enable"}));
    engine.Frame();
    // Frame 1 holds one fixed step (ticks 0..5), frames 2 and 3 two each.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:wake", "a:enable", "a:begin", "a:fixed", "a:tick"}));
    engine.Frame();
    engine.Frame();
    EXPECT_EQ(Count("a:fixed"), 5);
    EXPECT_EQ(Count("a:tick"), 3);
}

TEST_F(Fixture, ActivatedDuringTickStartsNextFrameAndNoNeighbourIsSkipped) {
    Recorder* b = nullptr;
    Recorder* c = nullptr;
    Load([&](Scene& s) {
        auto& a = Make(s, "a");
        b = &Make(s, "b");
        c = &Make(s, "c");
        a.onTick = [&](Recorder&) {
            if (engine.time().frameCount() == 2) {
                b->object().SetShown(false);  // b is skipped from now on
                engine.Destroy(b->object());
            }
        };
    });
    engine.Frame();
    journal.clear();
    engine.Frame();
    EXPECT_EQ(Count("b:tick"), 0);
    EXPECT_EQ(Count("c:tick"), 1);
    EXPECT_EQ(Count("b:destroy"), 1);
    EXPECT_TRUE(b->object().destroyed());
    EXPECT_EQ(engine.Find("b"), nullptr);
}

TEST_F(Fixture, DestroyedDuringAPassIsOnlyQueuedUntilThePassEnds) {
    Recorder* b = nullptr;
    bool bGoneAtCsTick = true;
    Load([&](Scene& s) {
        auto& a = Make(s, "a");
        b = &Make(s, "b");
        auto& c = Make(s, "c");
        a.onTick = [&](Recorder&) {
            if (engine.time().frameCount() == 2) engine.Destroy(b->object());
        };
        c.onTick = [&](Recorder&) {
            if (engine.time().frameCount() == 2)
                bGoneAtCsTick = b->object().destroyed() || engine.Find("b") == nullptr || Count("b:destroy") > 0;
        };
    });
    engine.Frame();
    journal.clear();
    engine.Frame();
    EXPECT_FALSE(bGoneAtCsTick) << "b was destroyed inside the pass, not queued";
    EXPECT_EQ(journal, (std::vector<std::string>{"a:fixed", "b:fixed", "c:fixed", "a:fixed", "b:fixed", "c:fixed",
                                                 "a:tick", "b:tick", "c:tick", "b:disable", "b:destroy"}));
    EXPECT_TRUE(b->object().destroyed());
    EXPECT_EQ(engine.Find("b"), nullptr);
    engine.Frame();
    EXPECT_EQ(Count("b:tick"), 1);
    EXPECT_EQ(Count("c:tick"), 2);
}

namespace {
// A type of its own, so that neighbours of two types take turns in a pass; its Tick says which class ran it.
struct OtherRecorder : Recorder {
    void Tick() override {
        Note("other");
        Recorder::Tick();
    }
};

// The tags of the journal's entries for `hook`, in order.
std::vector<std::string> Only(const std::vector<std::string>& journal, const std::string& hook) {
    std::vector<std::string> out;
    for (const auto& e : journal)
        if (e.size() > hook.size() && e.compare(e.size() - hook.size(), hook.size(), hook) == 0)
            out.push_back(e.substr(0, e.size() - hook.size() - 1));
    return out;
}
}  // namespace

// Neighbours of one type are called together; that must keep the order they were attached in across types,
// call each through its own class, survive removals that split or join such groups, and a pass that attaches
// components (moving the list).
TEST_F(Fixture, HooksFollowAttachOrderAcrossTypes) {
    TypeRegistry::Global().Add<OtherRecorder>("OtherRecorder");
    std::vector<Recorder*> made;
    Load([&](Scene& s) {
        for (const char* name : {"a1", "a2", "a3", "b1", "a4", "b2", "b3"}) {
            auto& o = s.CreateObject(name);
            Recorder& r = name[0] == 'a' ? o.Attach<Recorder>() : o.Attach<OtherRecorder>();
            r.tag = name;
            made.push_back(&r);
        }
    });
    using Tags = std::vector<std::string>;
    engine.Frame();
    EXPECT_EQ(Only(journal, "tick"), (Tags{"a1", "a2", "a3", "b1", "a4", "b2", "b3"}));
    EXPECT_EQ(Only(journal, "fixed"), (Tags{"a1", "a2", "a3", "b1", "a4", "b2", "b3"}));
    EXPECT_EQ(Only(journal, "other"), (Tags{"b1", "b2", "b3"}));

    const struct {
        const char* what;
        int destroy;
        Tags ticks, others;
    } removals[] = {
        {"a group of three left with one", 1, {"a1", "a3", "b1", "a4", "b2", "b3"}, {"b1", "b2", "b3"}},
        {"a group left with none", 2, {"a1", "b1", "a4", "b2", "b3"}, {"b1", "b2", "b3"}},
        {"two of one type made neighbours", 3, {"a1", "a4", "b2", "b3"}, {"b2", "b3"}},
    };
    for (const auto& r : removals) {
        SCOPED_TRACE(r.what);
        engine.Destroy(made[r.destroy]->object());
        journal.clear();
        engine.Frame();
        EXPECT_EQ(Only(journal, "tick"), r.ticks);
        EXPECT_EQ(Only(journal, "other"), r.others);
    }

    // One of a group attaches many of its type, another one of the other type: none is called before the next
    // frame, and the pass goes on past the moved list.
    made[4]->onTick = [&](Recorder& self) {
        self.onTick = nullptr;
        engine.CreateObject("late-a").Attach<Recorder>().tag = "late-a";
    };
    made[5]->onTick = [&](Recorder& self) {
        self.onTick = nullptr;
        for (int i = 0; i < 40; ++i) engine.CreateObject("late").Attach<OtherRecorder>().tag = "late";
    };
    journal.clear();
    engine.Frame();
    EXPECT_EQ(Only(journal, "tick"), (Tags{"a1", "a4", "b2", "b3"}));
    journal.clear();
    engine.Frame();
    Tags next{"a1", "a4", "b2", "b3", "late-a"};
    next.insert(next.end(), 40, "late");
    EXPECT_EQ(Only(journal, "tick"), next);
    EXPECT_EQ(Only(journal, "other").size(), 42u);
}

TEST_F(Fixture, StartRunsOnceWhenToggled) {
    Recorder* a = nullptr;
    Load([&](Scene& s) { a = &Make(s, "a"); });
    engine.Frame();
    a->object().SetShown(false);
    a->object().SetShown(true);
    a->setEnabled(false);
    a->setEnabled(true);
    engine.Frame();
    EXPECT_EQ(Count("a:begin"), 1);
    EXPECT_EQ(Count("a:wake"), 1);
    EXPECT_EQ(Count("a:enable"), 3);
}

TEST_F(Fixture, CallLaterStandsStillAtTimeScaleZero) {
    Recorder* a = nullptr;
    Load([&](Scene& s) { a = &Make(s, "a"); });
    engine.Frame();
    a->CallLater("Ping", 0.5f);
    engine.time().setTimeScale(0);
    for (int i = 0; i < 100; ++i) engine.Frame();
    EXPECT_EQ(Count("a:ping"), 0);
    engine.time().setTimeScale(1);
    for (int i = 0; i < 14; ++i) engine.Frame();
    EXPECT_EQ(Count("a:ping"), 0);
    engine.Frame();
    EXPECT_EQ(Count("a:ping"), 1);
}

namespace {
struct Seq : Component {
    int steps = 0;
    Sequence Run() {
        ++steps;
        co_await Wait{1.f};
        ++steps;
        co_await NextFrame{};
        ++steps;
    }
};
}  // namespace

TEST_F(Fixture, SequenceWaitsAndEndsWithItsObject) {
    Seq* s1 = nullptr;
    Seq* s2 = nullptr;
    Load([&](Scene& s) {
        s1 = &s.CreateObject("s1").Attach<Seq>();
        s2 = &s.CreateObject("s2").Attach<Seq>();
    });
    s1->RunSequence(s1->Run());
    s2->RunSequence(s2->Run());
    EXPECT_EQ(s1->steps, 1);
    s2->object().SetShown(false);
    for (int i = 0; i < 29; ++i) engine.Frame();
    EXPECT_EQ(s1->steps, 1);
    engine.Frame();
    EXPECT_EQ(s1->steps, 2);
    engine.Frame();
    EXPECT_EQ(s1->steps, 3);
    EXPECT_EQ(s2->steps, 1);
    EXPECT_EQ(engine.sequenceCount(), 0u);
}

TEST_F(Fixture, TriggerEnteredOncePerNewOverlapOnBothSides) {
    Recorder* mover = nullptr;
    struct Hits : Component {
        std::vector<std::string> seen;
        void TriggerEntered(Collider& o) override { seen.push_back(o.object().name()); }
    };
    Hits* gateHits = nullptr;
    Hits* moverHits = nullptr;
    Load([&](Scene& s) {
        auto& gate = s.CreateObject("gate");
        gate.Attach<BoxCollider>().setTrigger(true);
        gateHits = &gate.Attach<Hits>();
        mover = &Make(s, "mover");
        mover->object().Attach<SphereCollider>().setRadius(0.25f);
        moverHits = &mover->object().Attach<Hits>();
        mover->transform().setLocalPosition({0, 0, -5});
    });
    for (int z : {-5, 0, 0, 0, 5, 0}) {
        mover->transform().setLocalPosition({0, 0, static_cast<float>(z)});
        engine.Frame();
    }
    EXPECT_EQ(gateHits->seen, (std::vector<std::string>{"mover", "mover"}));
    // Another trigger passing through the gate is no rider.
    mover->object().Find<SphereCollider>()->setTrigger(true);
    mover->transform().setLocalPosition({0, 0, 5});
    engine.Frame();
    mover->transform().setLocalPosition({0, 0, 0});
    engine.Frame();
    EXPECT_EQ(gateHits->seen.size(), 2u);
    EXPECT_EQ(moverHits->seen, (std::vector<std::string>{"gate", "gate"}));
}


// Colliders keep their world shape between steps; every change to what shapes it must still be seen.
TEST_F(Fixture, AStillTriggerFollowsEveryChangeToItsShape) {
    BoxCollider* gate = nullptr;
    SphereCollider* coin = nullptr;
    SceneObject* holder = nullptr;
    EntryCount* hits = nullptr;
    Load([&](Scene& s) {
        auto& rider = s.CreateObject("rider");
        rider.transform.setLocalPosition({3, 0, 0});
        rider.Attach<SphereCollider>().setRadius(0.25f);
        hits = &rider.Attach<EntryCount>();
        auto& g = s.CreateObject("gate");
        gate = &g.Attach<BoxCollider>();
        gate->setTrigger(true);
        auto& c = s.CreateObject("coin");
        c.transform.setLocalPosition({3, 0, -3});
        coin = &c.Attach<SphereCollider>();
        coin->setTrigger(true);
        coin->setRadius(0.5f);
        holder = &s.CreateObject("holder");
        holder->transform.setLocalPosition({-10, 0, 0});
        auto& held = s.CreateObject("held", holder);
        auto& box = held.Attach<BoxCollider>();
        box.setTrigger(true);
    });
    // Each change: apart for a frame, then the change brings the rider in, which must count as one entry.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"size", [&] { gate->setSize({8, 1, 1}); }},
        {"center", [&] { gate->setCenter({3, 0, 0}); }},
        {"position", [&] { gate->transform().setLocalPosition({3, 0, 0}); }},
        {"scale", [&] { gate->transform().setLocalScale({8, 1, 1}); }},
        {"rotation", [&] {
             gate->setSize({1, 1, 8});
             gate->transform().setLocalRotation(AngleAxis(90, {0, 1, 0}));
         }},
        {"a sphere's center turning with its object", [&] { coin->transform().setLocalRotation(AngleAxis(180, {0, 1, 0})); }},
        {"a parent's move", [&] { holder->transform.setLocalPosition({3, 0, 0}); }},
        {"a world position", [&] { gate->transform().setPosition({3, 0, 0}); }},
        {"a world rotation", [&] {
             gate->setSize({1, 1, 8});
             gate->transform().setRotation(AngleAxis(90, {0, 1, 0}));
         }},
        {"euler angles", [&] {
             gate->setSize({1, 1, 8});
             gate->transform().setLocalEulerAngles({0, 90, 0});
         }},
        {"a sphere's center turned by Rotate", [&] { coin->transform().Rotate({0, 1, 0}, 180); }},
        {"a parent's world position", [&] { holder->transform.setPosition({3, 0, 0}); }},
    };
    auto reset = [&] {
        gate->setSize({1, 1, 1});
        gate->setCenter({0, 0, 0});
        gate->transform().setLocalPosition({0, 0, 0});
        gate->transform().setLocalScale({1, 1, 1});
        gate->transform().setLocalRotation(Quat(1, 0, 0, 0));
        coin->setCenter({0, 0, 0});
        coin->transform().setLocalRotation(Quat(1, 0, 0, 0));
        holder->transform.setLocalPosition({-10, 0, 0});
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        reset();
        if (std::string(what).starts_with("a sphere")) coin->setCenter({0, 0, -3});  // (3, 0, -6): apart
        engine.Frame();
        engine.Frame();
        const int before = hits->entered;
        change();
        engine.Frame();
        engine.Frame();
        EXPECT_EQ(hits->entered, before + 1);
    }
}

// Colliders that stay as they were keep their overlaps from step to step without being tested again; each way
// a pair can stop touching and touch again must still call TriggerEntered anew, and nothing else may.
TEST_F(Fixture, StillCollidersKeepTheirOverlapUntilOneOfThemChanges) {
    BoxCollider* gate = nullptr;
    SphereCollider* rider = nullptr;
    SceneObject* far = nullptr;
    EntryCount* hits = nullptr;
    Load([&](Scene& s) {
        hits = &Gate(s, {4, 4, 4}, &gate);
        auto& r = s.CreateObject("rider");
        r.transform.setLocalPosition({1, 0, 0});
        rider = &r.Attach<SphereCollider>();
        far = &s.CreateObject("far");
        far->transform.setLocalPosition({50, 0, 0});
    });
    const std::vector<AwayAndBack> cases = {
        {"nothing changes", {}, {}, 0},
        {"the rider moves but stays inside", [&] { rider->transform().setLocalPosition({1.5f, 0, 0}); },
         [&] { rider->transform().setLocalPosition({1, 0, 0}); }, 0},
        {"the gate turns in place", [&] { gate->transform().setLocalRotation(AngleAxis(10, {0, 1, 0})); },
         [&] { gate->transform().setLocalRotation(Quat(1, 0, 0, 0)); }, 0},
        {"the rider's collider is switched off and on", [&] { rider->setEnabled(false); }, [&] { rider->setEnabled(true); }, 1},
        {"the gate's object is hidden and shown", [&] { gate->object().SetShown(false); },
         [&] { gate->object().SetShown(true); }, 1},
        {"the rider becomes a trigger and a body again", [&] { rider->setTrigger(true); },
         [&] { rider->setTrigger(false); }, 1},
        {"the gate moves off and back", [&] { gate->transform().setLocalPosition({20, 0, 0}); },
         [&] { gate->transform().setLocalPosition({0, 0, 0}); }, 1},
        {"the gate shrinks away and grows back", [&] { gate->setSize({0.2f, 0.2f, 0.2f}); },
         [&] { gate->setSize({4, 4, 4}); }, 1},
        {"the rider is put under a far parent and taken back", [&] { rider->object().SetParent(far); },
         [&] { rider->object().SetParent(nullptr); }, 1},
        {"the gate is put under a far parent, which moves it back", [&] { gate->object().SetParent(far); },
         [&] { far->transform.setLocalPosition({0, 0, 0}); }, 1},
    };
    PlayAwayAndBack(cases, *hits);
}

// A still collider is not looked at by the step until something tells it of a change: every way its settings
// are written (its setters, a field set by name from a tree as a tool does or from a flat document as a scene
// load does) must be heard, on a collider that has been still for several steps.
TEST_F(Fixture, EveryWriteOfAStillCollidersSettingsIsHeard) {
    RegisterMediaComponents();
    BoxCollider* gate = nullptr;   // a trigger at the origin, 1 m wide
    SphereCollider* rider = nullptr;  // a body 3 m off along x, apart from the gate
    SphereCollider* post = nullptr;   // inside the gate, but a trigger too, so the two never meet
    EntryCount* hits = nullptr;
    Load([&](Scene& s) {
        hits = &Gate(s, {1, 1, 1}, &gate);
        rider = &Rider(s, 3);
        post = &s.CreateObject("post").Attach<SphereCollider>();
        post->setTrigger(true);
        post->setRadius(0.25f);
    });
    enum class Writer { Setter, Tree, Flat };
    struct NoRefs : RefResolver {
        SceneObject* ResolveObject(std::string_view) const override { return nullptr; }
    };
    // Each row: which collider, the setting and its new value, and the same write through the setter. Each
    // brings one pair into touch.
    struct Write {
        const char* field;
        const char* value;
        std::function<Collider*()> target;
        std::function<void()> bySetter;
    };
    const std::vector<Write> writes = {
        {"size", "[8, 1, 1]", [&] { return gate; }, [&] { gate->setSize({8, 1, 1}); }},
        {"center", "[3, 0, 0]", [&] { return gate; }, [&] { gate->setCenter({3, 0, 0}); }},
        {"radius", "3", [&] { return rider; }, [&] { rider->setRadius(3); }},
        {"center", "[-3, 0, 0]", [&] { return rider; }, [&] { rider->setCenter({-3, 0, 0}); }},
        {"isTrigger", "false", [&] { return post; }, [&] { post->setTrigger(false); }},
    };
    const NoRefs refs;
    for (const Write& w : writes) {
        for (const Writer writer : {Writer::Setter, Writer::Tree, Writer::Flat}) {
            SCOPED_TRACE(std::string(w.field) + " = " + w.value + " on " + w.target()->name() + " by " +
                         (writer == Writer::Setter ? "its setter" : writer == Writer::Tree ? "name, from a tree"
                                                                                            : "name, from a flat document"));
            engine.LoadScene("T");
            for (int i = 0; i < 3; ++i) engine.Frame();
            ASSERT_EQ(hits->entered, 0);
            Collider& c = *w.target();
            const FieldInfo* f = c.type().FindField(w.field);
            ASSERT_NE(f, nullptr);
            const Json tree = Json::parse(w.value);
            if (writer == Writer::Setter) w.bySetter();
            else if (writer == Writer::Tree) f->set(c, tree, refs);
            else f->setView(c, JsonDoc(tree).root(), refs);
            EXPECT_EQ(f->get(c), tree);
            for (int i = 0; i < 2; ++i) engine.Frame();
            EXPECT_EQ(hits->entered, 1);
        }
    }
}

// A sphere at its root object's origin does not care how the object turns, so its turns are not heard for it;
// a box on the same object does care, whichever of the two was written last.
TEST_F(Fixture, ABoxTurningBesideASphereThatIgnoresTurnsIsHeard) {
    for (const bool sphereLast : {false, true}) {
        SCOPED_TRACE(sphereLast ? "the sphere written last" : "the box written last");
        BoxCollider* box = nullptr;  // long along z: turned a quarter it reaches the rider
        SphereCollider* ball = nullptr;
        EntryCount* hits = nullptr;
        engine.RegisterScene("T", [&](Scene& s) {
            hits = &Gate(s, {0.5f, 0.5f, 8}, &box);
            ball = &box->object().Attach<SphereCollider>();
            ball->setTrigger(true);
            ball->setRadius(0.1f);
            auto& r = s.CreateObject("rider");
            r.transform.setLocalPosition({3, 0, 0});
            r.Attach<SphereCollider>().setRadius(0.25f);
        });
        engine.LoadScene("T");
        for (int i = 0; i < 2; ++i) engine.Frame();
        // Both are written (each to a new value, so each is made anew) before the same step.
        if (sphereLast) {
            box->setSize({0.6f, 0.6f, 8.f});
            ball->setRadius(0.2f);
        } else {
            ball->setRadius(0.2f);
            box->setSize({0.6f, 0.6f, 8.f});
        }
        for (int i = 0; i < 2; ++i) engine.Frame();
        ASSERT_EQ(hits->entered, 0);
        box->transform().Rotate({0, 1, 0}, 90);
        for (int i = 0; i < 2; ++i) engine.Frame();
        EXPECT_EQ(hits->entered, 1);
    }
}

// Entries found in one step are called in the order of the pairs' collider ids (the lower id's side first),
// whether the pair is moving against still or moving against moving; a still box wider than the others is found
// from far along x; a destroyed collider leaves the rest working.
TEST_F(Fixture, EntriesOfOneStepComeInTheOrderOfTheirColliders) {
    static std::vector<std::string>* log = nullptr;
    struct Hits : Component {
        void TriggerEntered(Collider& other) override { log->push_back(name() + "<" + other.object().name()); }
    };
    std::vector<std::string> seen;
    log = &seen;
    std::vector<SceneObject*> riders;
    SceneObject* runner = nullptr;  // a moving trigger
    Load([&](Scene& s) {
        auto gate = [&](const char* name, Vec3 at, Vec3 size) {
            auto& g = s.CreateObject(name);
            g.transform.setLocalPosition(at);
            auto& box = g.Attach<BoxCollider>();
            box.setTrigger(true);
            box.setSize(size);
            g.Attach<Hits>();
        };
        gate("wide", {0, 0, 0}, {200, 2, 2});
        gate("left", {80, 0, 0}, {2, 2, 2});
        for (const char* name : {"r1", "r2"}) {
            auto& r = s.CreateObject(name);
            r.transform.setLocalPosition({80, 0, -50});
            r.Attach<SphereCollider>().setRadius(0.5f);
            r.Attach<Hits>();
            riders.push_back(&r);
        }
        runner = &s.CreateObject("runner");
        runner->transform.setLocalPosition({-50, 0, -50});
        auto& sphere = runner->Attach<SphereCollider>();
        sphere.setTrigger(true);
        runner->Attach<Hits>();
    });
    for (int i = 0; i < 3; ++i) engine.Frame();
    EXPECT_TRUE(seen.empty());
    for (SceneObject* r : riders) r->transform.setLocalPosition({80, 0, 0});
    runner->transform.setLocalPosition({80, 0, 0});
    engine.Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"wide<r1", "r1<wide", "wide<r2", "r2<wide", "left<r1", "r1<left",
                                              "left<r2", "r2<left", "r1<runner", "runner<r1", "r2<runner",
                                              "runner<r2"}));
    seen.clear();
    engine.Destroy(*riders[0]);
    for (int i = 0; i < 2; ++i) engine.Frame();
    riders[1]->transform.setLocalPosition({80, 0, -50});
    engine.Frame();
    riders[1]->transform.setLocalPosition({-90, 0, 0});  // inside the wide box only, 170 m from its low end
    engine.Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"wide<r2", "r2<wide"}));
    log = nullptr;
}

// A collider under parents is kept like one on a root object, through its place composed along the chain: it
// is still while nothing up the chain changes, and every change up the chain, or of its parent, must be seen.
TEST_F(Fixture, AChildColliderIsStillUntilItOrAnythingAboveItChanges) {
    SceneObject* team = nullptr;  // root
    SceneObject* bike = nullptr;  // under team, at (3.3, 0, 0)
    SceneObject* far = nullptr;   // another root, far off
    SphereCollider* rider = nullptr;  // under bike at (-1, 0, 0): (2.3, 0, 0), reaching into the gate to 1.8
    EntryCount* hits = nullptr;
    Load([&](Scene& s) {
        hits = &Gate(s, {4, 4, 4});
        team = &s.CreateObject("team");
        bike = &s.CreateObject("bike", team);
        bike->transform.setLocalPosition({3.3f, 0, 0});
        far = &s.CreateObject("far");
        far->transform.setLocalPosition({50, 0, 0});
        auto& r = s.CreateObject("rider", bike);
        r.transform.setLocalPosition({-1, 0, 0});
        rider = &r.Attach<SphereCollider>();
    });
    const std::vector<AwayAndBack> cases = {
        {"nothing changes", {}, {}, 0},
        {"the parent moves but the rider stays in", [&] { bike->transform.setLocalPosition({3, 0, 0}); },
         [&] { bike->transform.setLocalPosition({3.3f, 0, 0}); }, 0},
        {"the root above the parent moves off and back", [&] { team->transform.setLocalPosition({20, 0, 0}); },
         [&] { team->transform.setLocalPosition({0, 0, 0}); }, 1},
        {"the parent turns the rider out and back", [&] { bike->transform.setLocalRotation(AngleAxis(180, {0, 1, 0})); },
         [&] { bike->transform.setLocalRotation(Quat(1, 0, 0, 0)); }, 1},
        {"the parent shrinks and draws the rider out", [&] { bike->transform.setLocalScale({0.1f, 0.1f, 0.1f}); },
         [&] { bike->transform.setLocalScale({1, 1, 1}); }, 1},
        {"the rider goes to another parent and back", [&] { rider->object().SetParent(far); },
         [&] { rider->object().SetParent(bike); }, 1},
        {"the rider is made a root object, still in the gate", [&] { rider->object().SetParent(nullptr); },
         [&] { rider->object().SetParent(bike); }, 0},
        {"the rider shrinks away and grows back", [&] { rider->setRadius(0.1f); }, [&] { rider->setRadius(0.5f); }, 1},
        {"the rider's collider is switched off and on", [&] { rider->setEnabled(false); }, [&] { rider->setEnabled(true); }, 1},
        {"the parent is hidden and shown", [&] { bike->SetShown(false); }, [&] { bike->SetShown(true); }, 1},
        {"the rider becomes a trigger and a body again", [&] { rider->setTrigger(true); },
         [&] { rider->setTrigger(false); }, 1},
    };
    PlayAwayAndBack(cases, *hits);
}

// A collider switched off takes no part, but its object may still move; switched on again it must be where its
// object is now, not where the last step that saw it left it.
TEST_F(Fixture, ACollidersObjectMovedWhileItWasOffIsSeenWhereItIsNow) {
    BoxCollider* gate = nullptr;
    SceneObject* holder = nullptr;
    SceneObject* rider = nullptr;
    EntryCount* hits = nullptr;
    Load([&](Scene& s) {
        holder = &s.CreateObject("holder");
        auto& g = s.CreateObject("gate");
        gate = &g.Attach<BoxCollider>();
        gate->setTrigger(true);
        gate->setSize({2, 2, 2});
        rider = &s.CreateObject("rider");
        rider->Attach<SphereCollider>().setRadius(0.25f);
        hits = &rider->Attach<EntryCount>();
    });
    // Which object is moved while the gate is off: the gate's own, or (the gate under it) its parent.
    for (const bool underParent : {false, true}) {
        SCOPED_TRACE(underParent ? "its parent moves" : "its own object moves");
        gate->object().SetParent(underParent ? holder : nullptr);
        holder->transform.setLocalPosition({0, 0, 0});
        gate->transform().setLocalPosition({0, 0, 0});
        rider->transform.setLocalPosition({0, 0, 0});
        for (int i = 0; i < 2; ++i) engine.Frame();
        const int before = hits->entered;
        gate->setEnabled(false);
        engine.Frame();
        (underParent ? holder->transform : gate->transform()).setLocalPosition({20, 0, 0});
        for (int i = 0; i < 2; ++i) engine.Frame();
        gate->setEnabled(true);
        for (int i = 0; i < 2; ++i) engine.Frame();
        EXPECT_EQ(hits->entered, before) << "the gate was found where it had been";
        rider->transform.setLocalPosition({20, 0, 0});
        for (int i = 0; i < 2; ++i) engine.Frame();
        EXPECT_EQ(hits->entered, before + 1) << "the gate was not found where it is";
    }
}

// A transform tells its colliders of a write once until the next step looks at them (a rider turned and then
// moved each step tells once); after that step, however many still steps later, the first write must be heard
// again, for a collider that cares for turns and places (a box) and one that cares for places only (a sphere).
TEST_F(Fixture, TheFirstWriteAfterEachStepIsHeard) {
    for (const bool box : {true, false}) {
        SCOPED_TRACE(box ? "a box" : "a sphere");
        SceneObject* rider = nullptr;
        EntryCount* hits = nullptr;
        engine.RegisterScene("T", [&](Scene& s) {
            hits = &Gate(s, {2, 2, 2});
            rider = &s.CreateObject("rider");
            rider->transform.setLocalPosition({10, 0, 0});
            if (box) rider->Attach<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
            else rider->Attach<SphereCollider>().setRadius(0.25f);
        });
        engine.LoadScene("T");
        Transform& t = rider->transform;
        const Vec3 in{0, 0, 0}, out{10, 0, 0};
        for (const int stillFrames : {0, 1, 4}) {
            SCOPED_TRACE(std::to_string(stillFrames) + " frames still between");
            const int before = hits->entered;
            t.setRotation(AngleAxis(30.f, {0, 1, 0}));
            t.setPosition(in);
            for (int i = 0; i < 2; ++i) engine.Frame();
            EXPECT_EQ(hits->entered, before + 1);
            t.Rotate({0, 1, 0}, 15.f);
            t.setPosition(out);
            for (int i = 0; i < 2 + stillFrames; ++i) engine.Frame();
            t.setLocalPosition(in);
            for (int i = 0; i < 2; ++i) engine.Frame();
            EXPECT_EQ(hits->entered, before + 2) << "the move back in was not heard";
            t.setLocalPosition(out);
            for (int i = 0; i < 2; ++i) engine.Frame();
        }
    }
}

// The step compares a root collider's own settings only when one was written; one written while the collider
// takes no part (switched off, or its object hidden) must still be in its shape when it is back.
TEST_F(Fixture, ASettingWrittenWhileOutIsInTheShapeOnReturn) {
    BoxCollider* gate = nullptr;  // a trigger at the origin, 1 m wide
    EntryCount* hits = nullptr;
    SphereCollider* rider = nullptr;  // 3 m off along x
    Load([&](Scene& s) {
        hits = &Gate(s, {1, 1, 1}, &gate);
        rider = &Rider(s, 3);
    });
    struct Case {
        const char* what;
        std::function<Collider*()> target;
        std::function<void()> write;  // brings the pair into touch
    };
    const std::vector<Case> cases = {
        {"the gate's size", [&] { return gate; }, [&] { gate->setSize({8, 1, 1}); }},
        {"the gate's centre", [&] { return gate; }, [&] { gate->setCenter({3, 0, 0}); }},
        {"the rider's radius", [&] { return rider; }, [&] { rider->setRadius(3); }},
    };
    for (const Case& c : cases) {
        for (const bool hidden : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (hidden ? ", its object hidden" : ", switched off"));
            engine.LoadScene("T");
            for (int i = 0; i < 3; ++i) engine.Frame();
            ASSERT_EQ(hits->entered, 0);
            Collider& target = *c.target();
            if (hidden) target.object().SetShown(false);
            else target.setEnabled(false);
            for (int i = 0; i < 2; ++i) engine.Frame();
            c.write();
            for (int i = 0; i < 2; ++i) engine.Frame();
            if (hidden) target.object().SetShown(true);
            else target.setEnabled(true);
            for (int i = 0; i < 2; ++i) engine.Frame();
            EXPECT_EQ(hits->entered, 1);
        }
    }
}

// A moving collider is found near others by a ball around it, and its exact shape is made only then: the shape
// tested must be the one of this step, in every turn.
TEST_F(Fixture, AMovingBoxMeetsByItsExactShapeNotTheBallAroundIt) {
    SceneObject* plank = nullptr;  // 10 m long along its z, 3 m from the gate's side
    EntryCount* hits = nullptr;
    Load([&](Scene& s) {
        hits = &Gate(s, {4, 4, 4});
        plank = &s.CreateObject("plank");
        plank->transform.setLocalPosition({5, 0, 0});
        plank->Attach<BoxCollider>().setSize({0.2f, 0.2f, 10});
    });
    // Along z the plank stays clear of the gate, though the ball around it reaches in; turned along x it reaches
    // through the gate. Each row: where it goes, how it lies, the entries counted after.
    struct Pose {
        float x;
        float degrees;
        int entries;
    };
    for (const Pose& p : std::vector<Pose>{{5, 0, 0}, {4.5f, 0, 0}, {4.5f, 90, 1}, {4.5f, 0, 1}, {4.5f, 90, 2},
                                           {5.5f, 90, 2}, {40, 90, 2}, {40, 0, 2}, {4.5f, 0, 2}, {4.5f, 90, 3}}) {
        plank->transform.setLocalPosition({p.x, 0, 0});
        plank->transform.setLocalRotation(AngleAxis(p.degrees, {0, 1, 0}));
        engine.Frame();
        engine.Frame();
        EXPECT_EQ(hits->entered, p.entries) << "at x " << p.x << ", turned " << p.degrees;
    }
}

// A moving collider against a still box is often settled by the ball around it alone, beyond a face or wholly
// inside: that ball must hold the shape wherever its centre puts it, for a moving body or a moving trigger.
TEST_F(Fixture, AMoverIsMetByItsShapeWhereverItsCentrePutsIt) {
    for (const bool moverIsTrigger : {false, true}) {
        SCOPED_TRACE(moverIsTrigger ? "a moving trigger against a still body" : "a moving body against a still trigger");
        SceneObject* mover = nullptr;  // its box's centre 3 m ahead of it along z
        EntryCount* hits = nullptr;
        engine.RegisterScene("T", [&](Scene& s) {
            auto& g = s.CreateObject("gate");  // 4 m wide, turned a quarter: still a 4 m box about the origin
            g.transform.setLocalRotation(AngleAxis(90, {0, 1, 0}));
            auto& box = g.Attach<BoxCollider>();
            box.setTrigger(!moverIsTrigger);
            box.setSize({4, 4, 4});
            mover = &s.CreateObject("mover");
            auto& m = mover->Attach<BoxCollider>();
            m.setTrigger(moverIsTrigger);
            m.setSize({0.5f, 0.5f, 0.5f});
            m.setCenter({0, 0, 3});
            mover->transform.setLocalPosition({10, 0, -3});
            hits = &mover->Attach<EntryCount>();
        });
        engine.LoadScene("T");
        // Where the mover's box is centred along x (its object 3 m behind), and the entries counted after.
        const std::vector<std::pair<float, int>> path = {{10, 0}, {2.4f, 0}, {2.1f, 1}, {0, 1}, {-1.5f, 1},
                                                         {-2.1f, 1}, {-2.4f, 1}, {-2.1f, 2}, {6, 2}, {0, 3}};
        for (const auto& [x, entries] : path) {
            mover->transform.setLocalPosition({x, 0, -3});
            engine.Frame();
            engine.Frame();
            EXPECT_EQ(hits->entered, entries) << "box centred at x " << x;
        }
    }
}

// The same against a still sphere (a coin): the ball settles a mover far off or wholly inside, and must leave to
// the exact test a mover whose shape lies near the rim, or away from its object's position.
TEST_F(Fixture, AMoverIsMetByItsShapeAgainstAStillSphere) {
    struct Mover {
        const char* what;
        std::function<void(SceneObject&)> attach;
        std::vector<std::pair<Vec3, int>> path;  // where its object goes, and the entries counted after
    };
    const std::vector<Mover> movers = {
        {"a half-metre box", [](SceneObject& o) { o.Attach<BoxCollider>().setSize({0.5f, 0.5f, 0.5f}); },
         {{{10, 0, 0}, 0}, {{2.4f, 0, 0}, 0}, {{2.1f, 0, 0}, 1}, {{0.5f, 0, 0}, 1}, {{1.9f, 0, 0}, 1},
          {{10, 0, 0}, 1}, {{0, 0, 0}, 2}}},
        {"a quarter-metre sphere", [](SceneObject& o) { o.Attach<SphereCollider>().setRadius(0.25f); },
         {{{10, 0, 0}, 0}, {{2.3f, 0, 0}, 0}, {{2.2f, 0, 0}, 1}, {{0, 0, 0}, 1}, {{10, 0, 0}, 1}, {{1.5f, 0, 0}, 2}}},
        {"a box 3 m ahead of its object",
         [](SceneObject& o) {
             auto& b = o.Attach<BoxCollider>();
             b.setSize({0.5f, 0.5f, 0.5f});
             b.setCenter({0, 0, 3});
         },
         {{{0, 0, 0}, 0}, {{0, 0, -3}, 1}, {{0, 0, 0}, 1}, {{0, 0, -1.5f}, 2}}},
    };
    for (const Mover& m : movers) {
        SCOPED_TRACE(m.what);
        SceneObject* mover = nullptr;
        EntryCount* hits = nullptr;
        engine.RegisterScene("T", [&](Scene& s) {
            auto& coin = s.CreateObject("coin").Attach<SphereCollider>();
            coin.setTrigger(true);
            coin.setRadius(2);
            mover = &s.CreateObject("mover");
            mover->transform.setLocalPosition(m.path.front().first);
            m.attach(*mover);
            hits = &mover->Attach<EntryCount>();
        });
        engine.LoadScene("T");
        for (const auto& [at, entries] : m.path) {
            mover->transform.setLocalPosition(at);
            engine.Frame();
            engine.Frame();
            EXPECT_EQ(hits->entered, entries) << "at " << at.x << ", " << at.y << ", " << at.z;
        }
    }
}

// The still boxes are searched along the world axis they lie most apart on: a course laid along z, its zones
// side by side along x, is searched along z. Every kind of meeting must give the same entries either way, a
// pair of movers in touch while the axis is chosen among them.
TEST_F(Fixture, ACourseLaidAlongZMeetsAsOneLaidAlongX) {
    for (const bool alongZ : {false, true}) {
        SCOPED_TRACE(alongZ ? "laid along z" : "laid along x");
        const auto at = [&](float along, float across) { return alongZ ? Vec3(across, 0, along) : Vec3(along, 0, across); };
        SceneObject *runner = nullptr, *sweeper = nullptr, *pair = nullptr;
        EntryCount *runnerHits = nullptr, *sweeperHits = nullptr, *pairHits = nullptr;
        engine.RegisterScene("T", [&](Scene& s) {
            for (int i = 0; i < 6; ++i) {
                for (const float across : {-3.f, 3.f}) {  // gates side by side, and posts between them
                    auto& g = s.CreateObject("gate");
                    g.transform.setLocalPosition(at(8.f * static_cast<float>(i), across));
                    auto& box = g.Attach<BoxCollider>();
                    box.setTrigger(true);
                    box.setSize({2, 2, 2});
                    auto& p = s.CreateObject("post");
                    p.transform.setLocalPosition(at(8.f * static_cast<float>(i) + 4.f, across));
                    p.Attach<SphereCollider>().setRadius(0.5f);
                }
            }
            runner = &s.CreateObject("runner");  // a body through the gates on one side
            runner->Attach<SphereCollider>().setRadius(0.25f);
            runnerHits = &runner->Attach<EntryCount>();
            sweeper = &s.CreateObject("sweeper");  // a trigger through the posts on the other
            auto& sweep = sweeper->Attach<SphereCollider>();
            sweep.setTrigger(true);
            sweep.setRadius(0.25f);
            sweeperHits = &sweeper->Attach<EntryCount>();
            pair = &s.CreateObject("pair");  // a trigger and a body beside it, moving together, always touching
            auto& t = pair->Attach<SphereCollider>();
            t.setTrigger(true);
            t.setRadius(0.5f);
            pairHits = &pair->Attach<EntryCount>();
            auto& b = s.CreateObject("partner", pair);
            b.transform.setLocalPosition({0.5f, 0, 0});
            b.Attach<SphereCollider>().setRadius(0.5f);
        });
        engine.LoadScene("T");
        for (int step = -4; step <= 46; ++step) {
            const float along = static_cast<float>(step);
            runner->transform.setLocalPosition(at(along, 3));
            sweeper->transform.setLocalPosition(at(along, -3));
            pair->transform.setLocalPosition(at(along, 20));
            engine.Frame();
            engine.Frame();
        }
        EXPECT_EQ(runnerHits->entered, 6) << "gates";
        EXPECT_EQ(sweeperHits->entered, 6) << "posts";
        EXPECT_EQ(pairHits->entered, 1) << "the pair moving in touch";
    }
}

// Colliders made or destroyed by a trigger's own hook join or leave at the next step; nothing else is upset.
TEST_F(Fixture, CollidersMadeOrDestroyedByAnEntryTakePartFromTheNextStep) {
    struct Swap : Component {
        std::vector<std::string> seen;
        std::vector<double> at;  // the fixed clock of each entry
        void TriggerEntered(Collider& other) override {
            seen.push_back(other.object().name());
            at.push_back(engine().time().fixedTicks());
            if (other.object().name() != "first") return;
            engine().Destroy(other.object());
            auto& next = engine().CreateObject("second");
            next.Attach<SphereCollider>();
        }
    };
    Swap* gate = nullptr;
    SceneObject* first = nullptr;
    Load([&](Scene& s) {
        auto& g = s.CreateObject("gate");
        g.Attach<BoxCollider>().setTrigger(true);
        gate = &g.Attach<Swap>();
        first = &s.CreateObject("first");
        first->transform.setLocalPosition({0, 0, 5});
        first->Attach<SphereCollider>();
    });
    engine.Frame();
    first->transform.setLocalPosition({0, 0, 0});
    // "first" enters, is destroyed, and "second" is made inside the gate, which it enters at the next step.
    for (int i = 0; i < 4; ++i) engine.Frame();
    EXPECT_EQ(gate->seen, (std::vector<std::string>{"first", "second"}));
    ASSERT_EQ(gate->at.size(), 2u);
    EXPECT_EQ(gate->at[1] - gate->at[0], Time::kFixedTicks);
    EXPECT_TRUE(first->destroyed());
}

TEST_F(Fixture, EnabledDuringAnotherTickStartsAtTheNextFrame) {
    Recorder* late = nullptr;
    Load([&](Scene& s) {
        auto& first = Make(s, "first");
        late = &Make(s, "late");
        late->object().SetShown(false);
        first.onTick = [&](Recorder&) {
            if (engine.time().frameCount() == 2) late->object().SetShown(true);
        };
    });
    engine.Frame();
    engine.Frame();
    EXPECT_EQ(Count("late:enable"), 1);
    EXPECT_EQ(Count("late:tick"), 0);  // woke mid-pass: its Begin comes first, next frame
    EXPECT_EQ(Count("late:begin"), 0);
    engine.Frame();
    EXPECT_EQ(Count("late:begin"), 1);
    EXPECT_EQ(Count("late:tick"), 1);
}

TEST_F(Fixture, AsyncLoadReportsProgressThenSwitchesAndStaticsSurvive) {
    static int survivor = 0;
    engine.SetBuildList({"Menu", "Race"});
    engine.RegisterScene("Menu", [&](Scene& s) { Make(s, "menu"); });
    engine.RegisterScene("Race", [&](Scene& s) { Make(s, "race"); });
    engine.LoadScene(0);
    EXPECT_EQ(engine.scene().name(), "Menu");
    survivor = 7;
    engine.SetAsyncLoadFrames(3);
    auto op = engine.LoadSceneAsync("Race");
    engine.Frame();
    EXPECT_GT(op->progress, 0.f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine.scene().name(), "Menu");
    engine.Frame();
    engine.Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->progress, 1.f);
    EXPECT_EQ(engine.scene().name(), "Race");
    EXPECT_EQ(engine.scene().buildIndex(), 1);
    EXPECT_EQ(Count("menu:destroy"), 1);
    EXPECT_EQ(survivor, 7);
    EXPECT_THROW(engine.LoadScene("Nowhere"), std::runtime_error);
    EXPECT_THROW(engine.LoadScene(5), std::runtime_error);
}

namespace {
// Looks for a named neighbour when it wakes.
struct Seeker : Component {
    std::string wanted;
    bool found = false;
    void Wake() override { found = engine().Find(wanted) != nullptr; }
};
}  // namespace

TEST_F(Fixture, AwakeFindsChildrenAndLaterObjectsThatAreShownWithIt) {
    Seeker* onLoad = nullptr;
    Seeker* onShow = nullptr;
    Load([&](Scene& s) {
        onLoad = &s.CreateObject("first").Attach<Seeker>();
        onLoad->wanted = "later";
        s.CreateObject("later");
        auto& screen = s.CreateObject("screen");
        screen.SetShown(false);
        onShow = &screen.Attach<Seeker>();
        onShow->wanted = "button";
        s.CreateObject("button", &screen);
    });
    EXPECT_TRUE(onLoad->found);
    engine.Find("first")->SetShown(true);
    engine.scene().AllNamed("screen")->front()->SetShown(true);
    EXPECT_TRUE(onShow->found);
}
