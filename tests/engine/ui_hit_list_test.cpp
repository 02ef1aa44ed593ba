// The hit test reads a kept list of the shown elements, not the tree: every change made after the list was first
// read (shown, hidden, moved, enabled, reparented, re-sorted, destroyed, copied, a new scene) must still land a
// press on the element drawn topmost under it, as a walk of the whole tree in drawing order finds it.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "platform/engine/Engine.h"
#include "platform/ui/Ui.h"

using namespace eng;

namespace {

// The answer of a walk of the tree: the last raycast target in drawing order whose rect holds the point.
UiElement* WalkedElementAt(const Scene& s, Vec2 p) {
    std::vector<UiElement*> all;
    UiSystem::CollectElements(s, all);
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->raycastTarget && (*it)->object().Find<UIRect>()->ScreenRect().Contains(p)) return *it;
    return nullptr;
}

struct UiHitList : ::testing::Test {
    Engine engine;
    void SetUp() override { RegisterUiComponents(); }
    void Load(std::function<void(Scene&)> build) {
        engine.RegisterScene("T", std::move(build));
        engine.LoadScene("T");
    }
    // A 100x100 image at (x, y) of the reference screen, which the default 1280x720 screen shows unscaled.
    static SceneObject& Panel(Scene& s, const char* name, SceneObject* parent, float x = 0.f, float y = 0.f) {
        auto& o = s.CreateObject(name, parent);
        auto& r = o.Attach<UIRect>();
        r.anchorMin = r.anchorMax = {0.f, 0.f};
        r.offsetMin = {x, y};
        r.offsetMax = {x + 100.f, y + 100.f};
        o.Attach<Image>();
        return o;
    }
    std::string HitAt(Vec2 p) {
        UiElement* g = UiSystem::ElementAt(engine.scene(), p);
        EXPECT_EQ(g, WalkedElementAt(engine.scene(), p)) << "at " << p.x << "," << p.y;
        return g ? g->name() : "nothing";
    }
};

TEST_F(UiHitList, EveryKindOfChangeAfterTheListIsReadMovesTheHit) {
    SceneObject *low = nullptr, *high = nullptr, *back = nullptr, *front = nullptr, *other = nullptr;
    Load([&](Scene& s) {
        low = &s.CreateObject("Low");
        low->Attach<Canvas>();
        high = &s.CreateObject("High");
        high->Attach<Canvas>().sortOrder = 1;
        back = &Panel(s, "Back", low);
        front = &Panel(s, "Front", low);
        other = &Panel(s, "Other", high, 500.f);
    });
    const Vec2 at{50, 50};
    ASSERT_EQ(HitAt(at), "Front");  // the list is in use from here on
    const auto inOrder = [&] {
        for (SceneObject* o : {back, front}) o->SetParent(nullptr);
        for (SceneObject* o : {back, front}) o->SetParent(low);
    };
    struct Change {
        const char* what;
        std::function<void()> make, undo;
        const char* hit;
    };
    const std::vector<Change> changes{
        {"hidden", [&] { front->SetShown(false); }, [&] { front->SetShown(true); }, "Back"},
        {"its image disabled", [&] { front->Find<Image>()->setEnabled(false); },
         [&] { front->Find<Image>()->setEnabled(true); }, "Back"},
        {"no raycast target", [&] { front->Find<Image>()->raycastTarget = false; },
         [&] { front->Find<Image>()->raycastTarget = true; }, "Back"},
        {"moved away", [&] { front->Find<UIRect>()->offsetMin.x = front->Find<UIRect>()->offsetMax.x = 300.f; },
         [&] { front->Find<UIRect>()->offsetMin.x = 0.f, front->Find<UIRect>()->offsetMax.x = 100.f; }, "Back"},
        {"the canvas hidden", [&] { low->SetShown(false); }, [&] { low->SetShown(true); }, "nothing"},
        {"moved under the other canvas", [&] { other->Find<UIRect>()->offsetMin.x = 0.f; },
         [&] { other->Find<UIRect>()->offsetMin.x = 500.f; }, "Other"},
        {"the canvases re-sorted, with the other under",
         [&] {
             other->Find<UIRect>()->offsetMin.x = 0.f;
             high->Find<Canvas>()->sortOrder = -1;
         },
         [&] {
             other->Find<UIRect>()->offsetMin.x = 500.f;
             high->Find<Canvas>()->sortOrder = 1;
         },
         "Front"},
        {"the front reparented under the back", [&] { front->SetParent(back); }, inOrder, "Front"},
        {"the back reparented last", [&] { back->SetParent(nullptr), back->SetParent(low); }, inOrder, "Back"},
        {"the back reparented under the front", [&] { back->SetParent(front); }, inOrder, "Back"},
        {"the front taken out of every canvas", [&] { front->SetParent(nullptr); }, inOrder, "Back"},
    };
    for (const Change& c : changes) {
        c.make();
        EXPECT_EQ(HitAt(at), c.hit) << c.what;
        c.undo();
        EXPECT_EQ(HitAt(at), "Front") << "undone: " << c.what;
    }
}

TEST_F(UiHitList, ObjectsMadeAndDestroyedAfterTheListIsReadAreSeen) {
    SceneObject *canvas = nullptr, *front = nullptr;
    Load([&](Scene& s) {
        canvas = &s.CreateObject("Canvas");
        canvas->Attach<Canvas>();
        Panel(s, "Back", canvas);
        front = &Panel(s, "Front", canvas);
    });
    const Vec2 at{50, 50};
    ASSERT_EQ(HitAt(at), "Front");
    Panel(engine.scene(), "Later", canvas);
    EXPECT_EQ(HitAt(at), "Later");
    engine.Destroy(*engine.Find("Later"));
    EXPECT_EQ(HitAt(at), "Front");
    SceneObject& copy = engine.Copy(*front, canvas);
    copy.setName("Copy");
    EXPECT_EQ(HitAt(at), "Copy");
    engine.Destroy(*front);  // the copy stays
    engine.Destroy(copy);
    EXPECT_EQ(HitAt(at), "Back");
    // A new element on an object that has a rect already, then the scene loaded again: only its own elements.
    engine.Find("Back")->Attach<Text>().raycastTarget = true;
    EXPECT_EQ(HitAt(at), "Back");
    engine.LoadScene("T");
    EXPECT_EQ(HitAt(at), "Front");
    EXPECT_EQ(UiSystem::ElementAt(engine.scene(), {150, 150}), nullptr);
}

TEST_F(UiHitList, AnotherEnginesElementsAreNotHit) {
    Load([&](Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        canvas.Attach<Canvas>();
        Panel(s, "Mine", &canvas);
    });
    Engine second;
    second.RegisterScene("U", [&](Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        canvas.Attach<Canvas>();
        Panel(s, "Theirs", &canvas);
    });
    second.LoadScene("U");
    EXPECT_EQ(UiSystem::ElementAt(engine.scene(), {50, 50})->name(), "Mine");
    EXPECT_EQ(UiSystem::ElementAt(second.scene(), {50, 50})->name(), "Theirs");
}

// A press keeps each element's screen rect with what it was worked out from. Every change of layout made after a
// press (of the element, of a rect or canvas above it, of the tree, of the screen) must move the hit as a walk of
// the tree finds it, at points over the whole screen.
TEST_F(UiHitList, KeptRectsFollowEveryChangeOfLayout) {
    SceneObject *canvas = nullptr, *holder = nullptr, *bare = nullptr, *button = nullptr, *aside = nullptr;
    Load([&](Scene& s) {
        canvas = &s.CreateObject("Canvas");
        canvas->Attach<Canvas>();
        holder = &Panel(s, "Holder", canvas, 200.f, 100.f);
        holder->Find<UIRect>()->offsetMax = {600.f, 500.f};
        bare = &s.CreateObject("Bare", holder);  // no rect: what it holds is placed on the whole screen
        button = &Panel(s, "Button", bare, 40.f, 40.f);
        aside = &Panel(s, "Aside", canvas, 700.f, 300.f);
        aside->Find<Image>()->raycastTarget = false;
    });
    UIRect& rect = *button->Find<UIRect>();
    UIRect& holderRect = *holder->Find<UIRect>();
    Canvas& settings = *canvas->Find<Canvas>();
    const auto agreesEverywhere = [&](const char* what) {
        for (float x = 5.f; x < 1280.f; x += 30.f)
            for (float y = 5.f; y < 720.f; y += 30.f) {
                const Vec2 p{x, y};
                ASSERT_EQ(UiSystem::ElementAt(engine.scene(), p), WalkedElementAt(engine.scene(), p))
                    << what << " at " << x << "," << y;
            }
    };
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Change> changes{
        {"its offsets", [&] { rect.offsetMax.x += 90.f, rect.offsetMin.y -= 30.f; }},
        {"its anchors", [&] { rect.anchorMin = {0.5f, 0.5f}, rect.anchorMax = {0.5f, 1.f}; }},
        {"a rect above it, past one with none", [&] { holderRect.offsetMin = {-300.f, 20.f}; }},
        {"a rect given to the object between", [&] {
             auto& r = bare->Attach<UIRect>();
             r.anchorMin = r.anchorMax = {0.f, 0.f};
             r.offsetMin = {400.f, 300.f}, r.offsetMax = {500.f, 400.f};
         }},
        {"the canvas's reference screen", [&] { settings.referenceResolution = {640.f, 360.f}; }},
        {"the canvas's blend", [&] { settings.matchWidthOrHeight = 1.f; }},
        {"the screen resized", [&] { engine.SetScreenSize(1000, 700); }},
        {"a canvas given to the object between", [&] { bare->Attach<Canvas>().referenceResolution = {2560.f, 1440.f}; }},
        {"moved under another rect", [&] { button->SetParent(aside); }},
        {"its holder moved under another rect", [&] { button->SetParent(bare), holder->SetParent(aside); }},
        {"taken out of every canvas", [&] { holder->SetParent(nullptr); }},
        {"put back, and hidden", [&] { holder->SetParent(canvas), button->SetShown(false); }},
        {"shown again", [&] { button->SetShown(true); }},
        {"copied elsewhere", [&] { engine.Copy(*button, aside); }},
        {"the original destroyed", [&] { engine.Destroy(*button); }},
    };
    agreesEverywhere("at first");  // every press works out every shown target's rect, so each is kept from here on
    for (const Change& c : changes) {
        c.make();
        agreesEverywhere(c.what);
    }
}

// A tree deeper than the levels kept is worked out on every press, and still follows its changes.
TEST_F(UiHitList, DeepTreesAreHitAsShallowOnes) {
    SceneObject* top = nullptr;
    SceneObject* deepest = nullptr;
    Load([&](Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        canvas.Attach<Canvas>();
        deepest = &canvas;
        for (int i = 0; i < 12; ++i) {
            deepest = &Panel(s, ("Level" + std::to_string(i)).c_str(), deepest, 5.f, 5.f);
            deepest->Find<UIRect>()->offsetMax = {600.f, 600.f};
            if (i == 0) top = deepest;
        }
    });
    const Vec2 at{70, 70};
    EXPECT_EQ(HitAt(at), "Level11");
    top->Find<UIRect>()->offsetMin.x = 100.f;
    EXPECT_EQ(HitAt(at), "nothing");
    EXPECT_EQ(HitAt({170, 70}), "Level11");
}

// Random trees of canvases, panels and nested canvases, changed at random (their layout and the screen's size
// too): after every change the list's answer is the tree walk's at points over the whole screen.
TEST_F(UiHitList, RandomChangesAgreeWithAWalkOfTheTree) {
    std::mt19937 random(7);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<SceneObject*> objects;
    Load([&](Scene& s) {
        objects.clear();
        for (int c = 0; c < 3; ++c) {
            auto& canvas = s.CreateObject("Canvas" + std::to_string(c));
            canvas.Attach<Canvas>().sortOrder = c % 2;
            objects.push_back(&canvas);
        }
        for (int i = 0; i < 24; ++i) {
            SceneObject* parent = objects[static_cast<std::size_t>(pick(static_cast<int>(objects.size())))];
            auto& o = Panel(s, ("P" + std::to_string(i)).c_str(), parent, static_cast<float>(pick(4) * 60),
                            static_cast<float>(pick(3) * 60));
            if (i % 7 == 3) o.Attach<Canvas>();  // a canvas inside another draws as part of it
            objects.push_back(&o);
        }
    });
    for (int step = 0; step < 300; ++step) {
        SceneObject& o = *objects[static_cast<std::size_t>(pick(static_cast<int>(objects.size())))];
        switch (pick(9)) {
            case 0: o.SetShown(!o.shown()); break;
            case 1:
                if (auto* g = o.Find<Image>()) g->setEnabled(!g->enabled());
                break;
            case 2:
                if (auto* g = o.Find<Image>()) g->raycastTarget = !g->raycastTarget;
                break;
            case 3:
                if (auto* r = o.Find<UIRect>()) r->offsetMin.x = static_cast<float>(pick(4) * 60);
                break;
            case 4:
                if (auto* c = o.Find<Canvas>()) c->sortOrder = pick(3);
                break;
            case 5: {
                SceneObject* p = objects[static_cast<std::size_t>(pick(static_cast<int>(objects.size())))];
                bool loop = false;  // never under itself
                for (SceneObject* a = p; a; a = a->parent()) loop |= a == &o;
                if (!loop) o.SetParent(p);
                break;
            }
            case 6:
                if (auto* r = o.Find<UIRect>()) r->anchorMax.y = r->anchorMax.y == 0.f ? 0.5f : 0.f;
                break;
            case 7:
                if (auto* c = o.Find<Canvas>()) c->referenceResolution.x = c->referenceResolution.x == 1280.f ? 960.f : 1280.f;
                break;
            case 8: engine.SetScreenSize(engine.screen().width == 1280 ? 1024 : 1280, 720); break;
        }
        for (float x = 10.f; x < 400.f; x += 40.f)
            for (float y = 10.f; y < 240.f; y += 40.f)
                ASSERT_EQ(UiSystem::ElementAt(engine.scene(), {x, y}), WalkedElementAt(engine.scene(), {x, y}))
                    << "step " << step << " at " << x << "," << y;
    }
}

}  // namespace
