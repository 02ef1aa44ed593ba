/*
 * Drives the engine's object layer through a running Engine: lookup by name, tag and class,
 * copying, named fields and methods, shared values, button presses, labels and transforms. A
 * common fixture lists the test component and the UI components with the type registry, then
 * builds one small scene per test from a lambda. Tests that build a scene take raw pointers out of
 * it, and these stay usable because the same scene remains loaded until the test ends. Access by
 * name, as in field reads, click handlers and calls, works only for what was registered
 * beforehand.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/engine/Statics.h"
#include "platform/ui/Ui.h"

using namespace eng;

namespace {
// Carries a single reference, a list, a reference to its own type and plain values, so one
// component serves the copy, field, press and call tests.
struct Holder : Component {
    SceneObject* target = nullptr;
    std::vector<SceneObject*> list;
    Holder* peer = nullptr;
    // Starts at 1 so that the 3 set in the copy test and the 2.5 set in the field test can't be
    // mistaken for the default.
    float speed = 1.f;
    std::string label;
    int presses = 0;
    std::string lastArg;
    // Press counts and Named stores its argument, so a test can tell which of the two handlers ran
    // and how often.
    void Press() { ++presses; }
    void Named(std::string s) { lastArg = s; }
};

// Turns the text of a reference field into an object by looking it up in the scene. The pointer
// has no initial value, so it must be set before the first field is written. A name that isn't
// found comes back as null, and the field setter turns that into an error.
struct RefsToName : RefResolver {
    Scene* scene;
    SceneObject* ResolveObject(std::string_view p) const override { return scene->Find(p); }
};

struct ObjectsTest : ::testing::Test {
    Engine engine;
    // Runs before each test, while the registry is shared by the whole process, so the same
    // registrations are repeated from test to test. They come before Load because fields and
    // methods are later looked up by these names.
    void SetUp() override {
        TypeRegistry::Global()
            .Add<Holder>("Holder")
            .Field("target", &Holder::target)
            .Field("list", &Holder::list)
            .Field("peer", &Holder::peer)
            .Field("speed", &Holder::speed)
            .Field("label", &Holder::label)
            .Method("Press", &Holder::Press)
            .Method("Named", &Holder::Named);
        RegisterUiComponents();
    }
    // The builder has run by the time this returns, so pointers it stored through its captures can
    // be used on the next line. Those captures must outlive the call.
    void Load(SceneBuilder b) {
        engine.RegisterScene("T", std::move(b));
        engine.LoadScene("T");
    }
};
}  // namespace

TEST_F(ObjectsTest, FindSeesOnlyActiveObjects) {
    Load([](Scene& s) {
        auto& p = s.CreateObject("Panel");
        p.setTag("UI");
        s.CreateObject("Child", &p).setTag("UI");
        // A second object of the same name, hidden from the start: once the first is hidden too, a
        // lookup that ignored visibility would return this one.
        s.CreateObject("Panel").SetShown(false);
    });
    ASSERT_NE(engine.Find("Panel"), nullptr);
    engine.Find("Panel")->SetShown(false);
    EXPECT_EQ(engine.Find("Panel"), nullptr);  // the second one is inactive too
    EXPECT_EQ(engine.Find("Child"), nullptr);  // inactive through its parent
    std::vector<SceneObject*> ui;
    engine.FindAllTagged("UI", ui);
    EXPECT_TRUE(ui.empty());
    // AllNamed counts hidden objects as well, so both panels are still there although Find no
    // longer returns either.
    EXPECT_EQ(engine.scene().AllNamed("Panel")->size(), 2u);
}

// The tag asked for last is kept between lookups: what is tagged so must still be answered as it is now, when
// tags change, objects come and go, and lookups of other tags come between.
TEST_F(ObjectsTest, TaggedLookupsFollowEveryChangeOfTags) {
    Load([](Scene& s) {
        s.CreateObject("a").setTag("Rider");
        s.CreateObject("b").setTag("Rider");
        s.CreateObject("c");
    });
    SceneObject& a = *engine.Find("a");
    SceneObject& c = *engine.Find("c");
    // Joins the names in the order found, so one string checks both membership and order. It also
    // holds FindTagged to the first entry of FindAllTagged, or to null when the list is empty, so
    // the two lookups can't drift apart.
    const auto names = [&](std::string_view tag) {
        std::vector<SceneObject*> found;
        engine.FindAllTagged(tag, found);
        std::string joined;
        for (SceneObject* o : found) joined += o->name();
        const SceneObject* first = engine.FindTagged(tag);
        EXPECT_EQ(first ? first->name() : "", found.empty() ? "" : found.front()->name()) << tag;
        return joined;
    };
    EXPECT_EQ(names("Rider"), "ab");
    // Asked twice in a row so that the second answer comes from the kept tag and must equal the
    // first.
    EXPECT_EQ(names("Rider"), "ab");
    EXPECT_EQ(names("Coin"), "");  // not a tag yet
    c.setTag("Coin");
    EXPECT_EQ(names("Coin"), "c");
    EXPECT_EQ(names("Rider"), "ab");
    // Moves c from one tag to the other: it must appear under Rider and also vanish from Coin,
    // which was looked up while c still had it.
    c.setTag("Rider");
    EXPECT_EQ(names("Rider"), "abc");
    EXPECT_EQ(names("Coin"), "");
    a.SetShown(false);
    EXPECT_EQ(names("Rider"), "bc");
    // No frame runs between this and the next lookup, so a destroyed object must drop out of tag
    // lookups at once, not at the end of a frame.
    engine.Destroy(c);
    EXPECT_EQ(names("Rider"), "b");
    engine.CreateObject("d").setTag("Rider");
    EXPECT_EQ(names("Riders"), "");  // the kept tag's longer neighbour
    EXPECT_EQ(names("Ride"), "");
    // What remains is b and the new d: a is still hidden and c is destroyed.
    EXPECT_EQ(names("Rider"), "bd");
}

TEST_F(ObjectsTest, CopyRemapsReferencesInsideItAndKeepsOutsideOnes) {
    Holder* outsideRef = nullptr;
    SceneObject* outside = nullptr;
    SceneObject* tmpl = nullptr;
    Load([&](Scene& s) {
        outside = &s.CreateObject("Outside");
        tmpl = &s.CreateObject("Template");
        auto& child = s.CreateObject("Inner", tmpl);
        auto& h = tmpl->Attach<Holder>();
        auto& inner = child.Attach<Holder>();
        // The references point at a child, at an object outside the template and at a component on
        // the child, which covers both sides of the rule: inside is remapped, outside is kept.
        h.target = &child;
        h.list = {&child, outside};
        h.peer = &inner;
        h.speed = 3.f;
        outsideRef = &h;
    });
    SceneObject& copy = engine.Copy(*tmpl);
    auto* h = copy.Find<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(copy.name(), "Template(Clone)");
    ASSERT_EQ(copy.children().size(), 1u);
    EXPECT_EQ(h->target, copy.children()[0]);
    EXPECT_EQ(h->list[0], copy.children()[0]);
    EXPECT_EQ(h->list[1], outside);
    // A component reference is remapped too: it must reach the Holder on the copied child, not the
    // one on the template's child.
    EXPECT_EQ(h->peer, copy.children()[0]->Find<Holder>());
    EXPECT_EQ(h->speed, 3.f);
    EXPECT_NE(h, outsideRef);
}

TEST_F(ObjectsTest, FieldsReadAndWriteJsonAndNameWhatIsWrong) {
    Holder* h = nullptr;
    Load([&](Scene& s) {
        s.CreateObject("A");
        h = &s.CreateObject("B").Attach<Holder>();
    });
    RefsToName r;
    r.scene = &engine.scene();
    const TypeInfo& t = h->type();
    t.FindField("target")->set(*h, "A", r);
    t.FindField("speed")->set(*h, 2.5, r);
    EXPECT_EQ(h->target, engine.Find("A"));
    // 2.5 has an exact float form, so comparing for equality is sound here; a value such as 0.1
    // would differ between float and double.
    EXPECT_EQ(t.FindField("speed")->get(*h), Json(2.5f));
    EXPECT_EQ(t.FindField("target")->get(*h), Json("A"));
    // Each entry fails for its own reason: text for a number, a name no object has, a number for
    // text, a list whose second element is not a name, and an object that exists but carries no
    // Holder.
    const std::pair<const char*, Json> bad[] = {
        {"speed", "fast"}, {"target", "Missing"}, {"label", 3}, {"list", Json::array({"A", 7})}, {"peer", "A"}};
    for (const auto& [field, value] : bad)
        EXPECT_THROW(t.FindField(field)->set(*h, value, r), FieldError) << field;
}

TEST_F(ObjectsTest, SharedValuesByNameAreTyped) {
    // The shared table is given the addresses of these variables and lasts as long as the process,
    // so they need static storage; plain locals would leave it with dangling pointers after the
    // test.
    static bool flag = false;
    static int count = 0;
    static std::optional<std::string> mode;
    auto& st = Statics::Global();
    st.Add("T.flag", &flag);
    st.Add("T.count", &count);
    st.Add("T.mode", &mode);
    // An optional without a value reads as the text null.
    EXPECT_EQ(st.Read("T.mode"), "null");
    EXPECT_TRUE(st.Write("T.flag", "true"));
    EXPECT_TRUE(st.Write("T.count", "-3"));
    EXPECT_TRUE(st.Write("T.mode", "QuickRace"));
    // A text that doesn't parse as the variable's type is refused and leaves the old value, which
    // is why count is still -3 below. An unknown name is refused in the same way.
    EXPECT_FALSE(st.Write("T.count", "x"));
    EXPECT_FALSE(st.Write("T.none", "1"));
    EXPECT_TRUE(flag);
    EXPECT_EQ(count, -3);
    EXPECT_EQ(mode, "QuickRace");
    EXPECT_EQ(st.Read("T.count"), "-3");
}

namespace {
// Sits on a button's object and turns down every point, so a press there has to pass on to
// whatever lies beneath.
struct Refuser : Component, HitFilter {
    bool AcceptsHitAt(Vec2, Camera*) override { return false; }
};
}  // namespace

TEST_F(ObjectsTest, PressReachesTheTopmostButtonThatNoFilterRefuses) {
    Holder* target = nullptr;
    SceneObject* front = nullptr;
    Load([&](Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        canvas.Attach<Canvas>();
        target = &s.CreateObject("Handler").Attach<Holder>();
        auto make = [&](const char* name, const char* method, std::optional<std::string> arg) -> SceneObject& {
            auto& b = s.CreateObject(name, &canvas);
            auto& r = b.Attach<UIRect>();
            // Both buttons are anchored to the same centre point and so overlap; the one made
            // later lies on top.
            r.anchorMin = r.anchorMax = {0.5f, 0.5f};
            b.Attach<Image>();
            // The handler is stored as object, component type name, method name and optional
            // argument, so a press finds it through the registrations made in SetUp.
            b.Attach<Button>().onClick.push_back({&target->object(), "Holder", method, arg});
            return b;
        };
        make("Back", "Press", std::nullopt);
        front = &make("Front", "Named", std::string("Front"));
    });
    const Vec2 centre{640, 360};
    EXPECT_EQ(UiSystem::ButtonAt(engine.scene(), centre)->name(), "Front");
    EXPECT_TRUE(UiSystem::Press(engine, centre));
    EXPECT_EQ(target->lastArg, "Front");
    // With the front button refusing, the same point must reach Back, which calls Press without an
    // argument and raises the count from 0 to 1.
    front->Attach<Refuser>();
    EXPECT_TRUE(UiSystem::Press(engine, centre));
    EXPECT_EQ(target->presses, 1);
    // Front still refuses and Back no longer takes presses, so nothing is left to handle the point
    // and Press reports false. The next line misses both buttons altogether.
    engine.Find("Back")->Find<Button>()->interactable = false;
    EXPECT_FALSE(UiSystem::Press(engine, centre));
    EXPECT_FALSE(UiSystem::Press(engine, {5, 5}));
}

TEST_F(ObjectsTest, SendMessageReachesEveryComponentThatListsTheMethod) {
    Holder* a = nullptr;
    Load([&](Scene& s) { a = &s.CreateObject("AddCall").Attach<Holder>(); });
    // The result tells whether a method of that name was found; an unlisted name gives false
    // instead of an error.
    EXPECT_TRUE(engine.Find("AddCall")->CallByName("Press"));
    EXPECT_TRUE(engine.Find("AddCall")->CallByName("Named", "x"));
    EXPECT_FALSE(engine.Find("AddCall")->CallByName("Unknown"));
    EXPECT_EQ(a->presses, 1);
    EXPECT_EQ(a->lastArg, "x");
}

TEST_F(ObjectsTest, GuiLabelsGoThroughTheMatrix) {
    Load([](Scene& s) { s.CreateObject("x"); });
    Gui& gui = engine.gui();
    gui.BeginPass();
    // Doubles x and y, so the label's left edge goes from 462 to 924 and its width from 50 to 100:
    // position and size both pass through the matrix.
    gui.matrix = glm::scale(Mat4(1.f), Vec3(2.f, 2.f, 1.f));
    gui.DrawLabel({462, 334, 50, 50}, "3", {});
    ASSERT_EQ(gui.labels().size(), 1u);
    EXPECT_FLOAT_EQ(gui.labels()[0].rect.x, 924);
    EXPECT_FLOAT_EQ(gui.labels()[0].rect.width, 100);
}

// Turns are kept from one Rotate to the next; a different angle or axis must not reuse the last one.
TEST_F(ObjectsTest, RotateTurnsEachObjectByItsOwnAngleAndAxis) {
    Load([](Scene& s) {
        s.CreateObject("a");
        s.CreateObject("b");
        s.CreateObject("c");
    });
    Transform& a = engine.Find("a")->transform;
    Transform& b = engine.Find("b")->transform;
    Transform& c = engine.Find("c")->transform;
    // Turns of a and b are interleaved so that the kept turn is often the wrong one for the next
    // call. Object a gets 30 three times and b gets 30 and 60, so both must end at 90.
    a.Rotate({0, 1, 0}, 30);
    b.Rotate({1, 0, 0}, 30);
    b.Rotate({1, 0, 0}, 60);
    a.Rotate({0, 1, 0}, 30);
    a.Rotate({0, 2, 0}, 30);  // an axis that is not of unit length
    c.Rotate({0, 1, 0}, 30);
    c.Rotate({0, 1, 1}, 30);  // only the axis's last part differs from the kept turn
    // A quaternion and its negative are the same rotation, hence the absolute value: a dot product
    // near 1 or near -1 counts as equal.
    const auto near = [](const Quat& x, const Quat& y) { return std::fabs(glm::dot(x, y)) > 0.99999f; };
    EXPECT_TRUE(near(a.localRotation(), AngleAxis(90, {0, 1, 0})));
    EXPECT_TRUE(near(b.localRotation(), AngleAxis(90, {1, 0, 0})));
    EXPECT_TRUE(near(c.localRotation(), AngleAxis(30, {0, 1, 0}) * AngleAxis(30, {0, 1, 1})));
}

// Finding by class answers from the component's type after the first time: a component is found by its class
// and its bases, never by a sibling class.
TEST_F(ObjectsTest, FindByClassSeesTheClassAndItsBases) {
    Load([](Scene& s) {
        auto& o = s.CreateObject("o");
        o.Attach<Button>();
        o.Attach<Image>();
    });
    SceneObject& o = *engine.Find("o");
    // The first round works the answers out and the second gets them from what was kept per type;
    // both must agree.
    for (int round = 0; round < 2; ++round) {
        EXPECT_NE(o.Find<UiElement>(), nullptr);
        // Button is attached first but is not a UiElement, so the lookup must pass over it and
        // return the Image.
        EXPECT_EQ(o.Find<UiElement>(), o.Find<Image>());
        EXPECT_EQ(o.Find<Text>(), nullptr);
        std::vector<UiElement*> elements;
        o.FindAll<UiElement>(elements);
        EXPECT_EQ(elements.size(), 1u);
    }
}

// A turn about one axis takes a shortcut of its own for each axis; from a rotation with every part non-zero, a
// wrong sign or a part swapped with the wrong one shows. Starts off unit length, a little and a lot, come out
// unit too.
TEST_F(ObjectsTest, RotateAboutEachAxisMatchesTheWholeProduct) {
    Load([](Scene& s) { s.CreateObject("o"); });
    Transform& t = engine.Find("o")->transform;
    const Quat start = glm::normalize(Quat(0.4f, 0.3f, -0.5f, 0.7f));
    // The fourth axis has a negative part, and the fifth is of unit length (0.36 + 0.64 = 1) but
    // lies along no single axis, so it checks the general path beside the shortcuts.
    const Vec3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, -1, 0}, {0.6f, 0.8f, 0}};
    const float lengths[] = {1.f, 1.0004f, 2.f};
    for (const Vec3& axis : axes) {
        for (float length : lengths) {
            SCOPED_TRACE(testing::Message() << "axis " << axis.x << "," << axis.y << "," << axis.z << " start length "
                                            << length);
            t.setLocalRotation(start * length);
            // Two turns of 25 must equal one of 50, so an error that builds up from call to call
            // shows as well.
            t.Rotate(axis, 25.f);
            t.Rotate(axis, 25.f);
            const Quat want = glm::normalize(start * AngleAxis(50.f, axis));
            // Compares part by part, which is stricter than comparing rotations: a result with all
            // signs flipped would fail here.
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(t.localRotation()[i], want[i], 1e-6f) << "part " << i;
        }
    }
}

TEST_F(ObjectsTest, TransformAxesAndEulerAngles) {
    Load([](Scene& s) { s.CreateObject("x"); });
    Transform& t = engine.Find("x")->transform;
    t.setLocalEulerAngles({0, 90, 0});
    EXPECT_NEAR(t.forward().x, 1.f, 1e-5f);
    EXPECT_NEAR(t.right().z, -1.f, 1e-5f);
    // Angles read back from 0 upwards, so -90 comes out as 270. At this pitch, yaw and roll turn
    // about the same line, and the test requires the 90 to be read back as yaw.
    t.setLocalEulerAngles({-90, 90, 0});
    const Vec3 e = t.localEulerAngles();
    EXPECT_NEAR(e.x, 270.f, 1e-3f);
    EXPECT_NEAR(e.y, 90.f, 1e-3f);
    // Back to no rotation (w comes first), so the next turn starts clean: -90 about z takes the
    // right axis from +x to -y.
    t.setLocalRotation(Quat(1, 0, 0, 0));
    t.Rotate({0, 0, 1}, -90.f);
    EXPECT_NEAR(t.right().y, -1.f, 1e-5f);
}

// Change tracking: whoever kept a transform's count of changes tells a changed one by the count alone, so every
// way of writing one, and a new parent, must count; reading must not, nor a write to another object.
TEST_F(ObjectsTest, EveryWriteOfATransformCountsAsAChangeAndNothingElseDoes) {
    Load([](Scene& s) {
        auto& parent = s.CreateObject("parent");
        parent.transform.setLocalPosition({1, 2, 3});
        s.CreateObject("x", &parent);
        s.CreateObject("other");
    });
    SceneObject& x = *engine.Find("x");
    SceneObject& other = *engine.Find("other");
    Transform& t = x.transform;
    // The order matters: x hangs under the parent until the reparenting entries run, and the last
    // two entries need it at the root. Writing an unchanged value counts as a change too, so the
    // count says that a write happened, not that the value differs.
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"setLocalPosition", [&] { t.setLocalPosition({1, 0, 0}); }},
        {"setLocalRotation", [&] { t.setLocalRotation(AngleAxis(10, {0, 1, 0})); }},
        {"setLocalScale", [&] { t.setLocalScale({2, 2, 2}); }},
        {"setLocalEulerAngles", [&] { t.setLocalEulerAngles({0, 20, 0}); }},
        {"setPosition, under a parent", [&] { t.setPosition({4, 0, 0}); }},
        {"setRotation, under a parent", [&] { t.setRotation(AngleAxis(30, {1, 0, 0})); }},
        {"Rotate in its own axes", [&] { t.Rotate({0, 1, 0}, 5); }},
        {"Rotate in the world's", [&] { t.Rotate({0, 1, 0}, 5, Axes::World); }},
        {"the same value again", [&] { t.setLocalPosition(t.localPosition()); }},
        {"a new parent", [&] { x.SetParent(&other); }},
        {"no parent", [&] { x.SetParent(nullptr); }},
        {"setPosition at the root", [&] { t.setPosition({5, 0, 0}); }},
        {"setRotation at the root", [&] { t.setRotation(AngleAxis(40, {0, 0, 1})); }},
    };
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        const uint64_t before = t.changes();
        // The second object guards against a count shared between transforms. It also becomes x's
        // parent in one entry, and gaining a child must not count as a change to it.
        const uint64_t otherBefore = other.transform.changes();
        (void)t.position();
        (void)t.rotation();
        (void)t.localToWorld();
        EXPECT_EQ(t.changes(), before);
        write();
        EXPECT_GT(t.changes(), before);
        EXPECT_EQ(other.transform.changes(), otherBefore);
    }
}

namespace {
// One field for each kind of value a setting can have, so that both ways of reading are compared
// for every kind. A newly supported kind needs a field here, a registration and cases in the table
// below.
struct EveryKind : Component {
    bool flag = false;
    int count = 0;
    float speed = 0.f;
    std::string label;
    std::optional<std::string> mode;
    Vec2 size{0.f};
    Vec3 at{0.f};
    Vec4 color{0.f};
    SceneObject* target = nullptr;
    Transform* place = nullptr;
    EveryKind* peer = nullptr;
    std::vector<SceneObject*> list;
    std::vector<int> counts;
    GuiStyle::Align align = GuiStyle::Align::UpperLeft;
    Material material;
    AudioClip clip;
};
}  // namespace

// A setting read from a flat document lands as the same value as when read from Json, or fails with the same message.
TEST_F(ObjectsTest, FieldsReadFromAFlatDocumentAsFromJson) {
    TypeRegistry::Global()
        .Add<EveryKind>("EveryKind")
        .Field("flag", &EveryKind::flag)
        .Field("count", &EveryKind::count)
        .Field("speed", &EveryKind::speed)
        .Field("label", &EveryKind::label)
        .Field("mode", &EveryKind::mode)
        .Field("size", &EveryKind::size)
        .Field("at", &EveryKind::at)
        .Field("color", &EveryKind::color)
        .Field("target", &EveryKind::target)
        .Field("place", &EveryKind::place)
        .Field("peer", &EveryKind::peer)
        .Field("list", &EveryKind::list)
        .Field("counts", &EveryKind::counts)
        .Field("align", &EveryKind::align)
        .Field("material", &EveryKind::material)
        .Field("clip", &EveryKind::clip);
    // Each way of reading writes to its own component, so a value set by one can't hide that the
    // other set nothing.
    EveryKind *viaJson = nullptr, *viaView = nullptr;
    Load([&](Scene& s) {
        s.CreateObject("A").Attach<EveryKind>();
        s.CreateObject("Twice");
        s.CreateObject("Twice");
        viaJson = &s.CreateObject("B").Attach<EveryKind>();
        viaView = &s.CreateObject("C").Attach<EveryKind>();
    });
    // Gives the three outcomes a reference can have: an object, null for an unknown name, and an
    // error thrown by the resolver itself, whose message must come through both ways of reading
    // alike.
    struct Resolver : RefResolver {
        Scene* scene;
        SceneObject* ResolveObject(std::string_view p) const override {
            if (p == "Twice") throw FieldError("\"Twice\" matches 2 objects");
            return scene->Find(p);
        }
    } r;
    r.scene = &engine.scene();
    // No expected results are listed, since the Json path is the measure for the other. The
    // numbers sit at the edges: 2147483647 is the largest int and 2147483648 one too many,
    // 18446744073709551615 is the largest unsigned 64-bit value, and 1e300 is beyond a float.
    const std::pair<const char*, const char*> cases[] = {
        {"flag", "true"}, {"flag", "1"},
        {"count", "-7"}, {"count", "2147483647"}, {"count", "2147483648"}, {"count", "-2147483649"},
        {"count", "18446744073709551615"}, {"count", "2.5"}, {"count", "\"3\""},
        {"speed", "2.5"}, {"speed", "3"}, {"speed", "18446744073709551615"}, {"speed", "1e300"}, {"speed", "null"},
        {"label", "\"G\\u00e4nge\""}, {"label", "\"\""}, {"label", "[]"},
        {"mode", "null"}, {"mode", "\"QuickRace\""}, {"mode", "false"},
        {"size", "[1, 2]"}, {"size", "[1, 2, 3]"}, {"at", "[1, -2.5, 3e2]"}, {"at", "[1, \"2\", 3]"},
        {"color", "[0, 0.5, 1, 1]"}, {"color", "{}"},
        {"target", "\"A\""}, {"target", "null"}, {"target", "\"Missing\""}, {"target", "\"Twice\""}, {"target", "4"},
        {"place", "\"A\""}, {"place", "null"}, {"place", "\"Missing\""},
        {"peer", "\"A\""}, {"peer", "null"}, {"peer", "\"Twice\""},
        {"list", "[\"A\", null, \"B\"]"}, {"list", "[]"}, {"list", "[\"A\", 7]"}, {"list", "[\"A\", \"Twice\"]"}, {"list", "\"A\""},
        {"counts", "[1, 2, 3]"}, {"counts", "[1, 2.5]"},
        {"align", "\"MiddleCenter\""}, {"align", "\"Middle\""}, {"align", "5"},
        {"material", "\"RiderRed\""}, {"material", "null"}, {"clip", "\"cheer\""}, {"clip", "null"}, {"clip", "[]"},
    };
    for (const auto& [field, text] : cases) {
        SCOPED_TRACE(std::string(field) + " = " + text);
        const FieldInfo* f = viaJson->type().FindField(field);
        ASSERT_NE(f, nullptr);
        const Json tree = Json::parse(text);
        const JsonDoc doc(tree);
        // Stands for no error, so a case where just one side throws shows up as a mismatch of the
        // two texts.
        std::string jsonError = "(none)", viewError = "(none)";
        try {
            f->set(*viaJson, tree, r);
        } catch (const FieldError& e) {
            jsonError = e.what();
        }
        // Has a try block of its own so that an error from the Json path doesn't skip this one.
        try {
            f->setView(*viaView, doc.root(), r);
        } catch (const FieldError& e) {
            viewError = e.what();
        }
        EXPECT_EQ(viewError, jsonError);
        // Values are compared only after a success; after a failure the matching message is all
        // that is required.
        if (jsonError == "(none)") {
            const Json got = f->get(*viaView), want = f->get(*viaJson);
            EXPECT_EQ(got.dump(), want.dump());
        }
    }
}
