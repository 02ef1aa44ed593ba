/*
 * Feeds small scenes, written as JSON in the tests, through the loader's three stages: checking,
 * building into an engine, and registering the files of a build list. A registered component with
 * a field of each common kind shows whether settings, references and button bindings arrive, and
 * its shared wake counter shows whether a scene really started. Fault tests compare the list of
 * problems, or the exception that carries it. The last tests cover stamps, which let registration
 * skip a check, and packed documents, which replace parsing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Media.h"
#include "platform/scene/JsonFile.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Ui.h"
#include "tests/support/EngineFixture.h"

namespace {

class Probe : public eng::Component {
public:
    int count = 0;
    float speed = 1.f;
    std::string label;
    eng::SceneObject* target = nullptr;
    eng::Camera* cam = nullptr;
    std::vector<eng::SceneObject*> items;
    // Shared by all instances, so it counts wakes across a whole scene. SetUp sets it back to
    // zero, or one test's wakes would count in the next.
    static inline int wakes = 0;
    void Wake() override { ++wakes; }
    // The method that a button binding names; the count shows that the call reached this instance.
    void Hit() { ++count; }
};

// Says what every scene must give it, where its fields are registered, as the game's components do.
class Needy : public eng::Component {
public:
    eng::SceneObject* target = nullptr;
    std::vector<eng::SceneObject*> items;
    std::vector<int> levels;
};

// The names given here are the ones the JSON uses for types, settings keys and methods. The
// registry is global and SetUp calls this before each test, so registering the same type again has
// to work.
void RegisterProbe() {
    eng::RegisterMediaComponents();
    eng::RegisterUiComponents();
    eng::TypeRegistry::Global()
        .Add<Probe>("Probe")
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("label", &Probe::label)
        .Field("target", &Probe::target)
        .Field("cam", &Probe::cam)
        .Field("items", &Probe::items)
        .Method("Hit", &Probe::Hit);
    // Required and AtLeast apply to the field named just before them. The text "two levels"
    // reappears in the message when the list is too short.
    eng::TypeRegistry::Global()
        .Add<Needy>("Needy")
        .Field("target", &Needy::target).Required()
        .Field("items", &Needy::items).Required()
        .Field("levels", &Needy::levels).AtLeast(2, "two levels");
}

// Makes a scene file in memory, so problems carry the bare name "Level.json" and no folder. It
// parses with Json::parse, which keeps these tests independent of the engine's own reader.
eng::SceneFile FileOf(const std::string& name, const std::string& text) {
    return {name, name + ".json", eng::Json::parse(text)};
}

// Joins the problems, one to a line, so a failed count shows what was reported.
std::string AllText(const std::vector<eng::SceneProblem>& ps) {
    std::string s;
    for (const auto& p : ps) s += p.Text() + "\n";
    return s;
}

class SceneLoaderTest : public testing_support::EngineFixture {
protected:
    // Registration must come before a scene names Probe or Needy, or the loader would report an
    // unknown component type.
    void SetUp() override {
        RegisterProbe();
        Probe::wakes = 0;
    }
    // Builds `text` as the scene "Level" and loads it, failing the test on any problem.
    void Load(const std::string& text, const eng::SceneRules& rules = {}) {
        // The builder shares ownership of the file and copies the rules, so both stay valid for as
        // long as the engine keeps the builder, even after Load returns.
        auto file = std::make_shared<eng::SceneFile>(FileOf("Level", text));
        Build([file, rules](eng::Scene& s) {
            auto problems = eng::BuildSceneObjects(*file, s, rules);
            // BuildSceneObjects returns its problems as a list; throwing them makes a faulty scene
            // fail the test at once.
            if (!problems.empty()) throw eng::SceneError(problems);
        }, "Level");
    }
};

TEST_F(SceneLoaderTest, BuildsObjectsTransformsAndSettingsWithForwardReferences) {
    // Root's settings name objects that appear later in the text, so references can be resolved
    // only after all objects exist. "Deep" alone and "Hidden/Deep" lead to the same object, since
    // a path may leave out outer ancestors.
    Load(R"({"objects": [
      {"name": "Root", "tag": "Player", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
       "components": [{"type": "Probe", "settings": {"count": 7, "speed": 0.5, "label": "hi",
                        "target": "Hidden/Deep", "cam": "Eye", "items": ["Eye", "Root/Hidden", "Deep"]}}],
       "children": [
         {"name": "Hidden", "active": false, "children": [{"name": "Deep"}]},
         {"name": "Eye", "components": [{"type": "Camera", "enabled": false, "settings": {"depth": -1}}]}]}]})");
    eng::SceneObject* root = engine.Find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag(), "Player");
    EXPECT_FLOAT_EQ(root->transform.position().y, 2.f);
    // A turn of 90 degrees about the y axis points forward along x. The tolerance allows for
    // rounding in the rotation.
    EXPECT_NEAR(root->transform.forward().x, 1.f, 1e-5);
    EXPECT_FLOAT_EQ(root->transform.localScale().z, 2.f);
    auto* p = root->Find<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 0.5f);
    EXPECT_EQ(p->label, "hi");
    ASSERT_NE(p->target, nullptr);
    EXPECT_EQ(p->target->Path(), "Root/Hidden/Deep");
    // Deep is not inactive itself; its parent Hidden is. References must reach such objects too.
    EXPECT_FALSE(p->target->shownInTree());
    ASSERT_NE(p->cam, nullptr);
    // The path "Eye" was turned into the Camera on that object, and being disabled does not hide a
    // component from a reference.
    EXPECT_FALSE(p->cam->enabled());
    EXPECT_FLOAT_EQ(p->cam->depth, -1.f);
    ASSERT_EQ(p->items.size(), 3u);
    EXPECT_EQ(p->items[1]->name(), "Hidden");
    EXPECT_EQ(p->items[2], p->target);
    // The scene holds one Probe, so one wake shows that it was started and not started twice.
    EXPECT_EQ(Probe::wakes, 1);
}

TEST_F(SceneLoaderTest, ButtonBindingsReachTheirTarget) {
    // Anchors from 0 to 1 with zero offsets stretch the button over the whole canvas, so a press
    // at (10, 10) lands on it. Its target, Counter, is declared after the button and has to be
    // resolved later.
    Load(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Go", "components": [
          {"type": "UIRect", "settings": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]}},
          {"type": "Image"},
          {"type": "Button", "settings": {"onClick": [{"target": "Counter", "component": "Probe", "method": "Hit"}]}}]}]},
      {"name": "Counter", "components": [{"type": "Probe"}]}]})");
    EXPECT_TRUE(eng::UiSystem::Press(engine, {10.f, 10.f}));
    EXPECT_EQ(engine.Find("Counter")->Find<Probe>()->count, 1);
}

// Every row is a scene with one fault; the message must name the object and say what is wrong.
struct BadCase {
    const char* label;
    const char* text;
    // The full path of the object to blame, as in "A/B" for a child.
    const char* object;
    // A part of the message, searched for within the whole, so a row need not repeat the
    // component's name.
    const char* message;
};

// An object without a name is identified by its place among its siblings, counted from 0, as in
// "A/children[0]". An ambiguous reference lists its matches, so the author of a scene can see
// which longer path to write.
const BadCase kBadCases[] = {
    {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "A",
     "unknown component type \"Nope\""},
    {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "settings": {"cout": 1}}]}]})", "A",
     "component Probe has no field \"cout\""},
    {"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "settings": {"count": "seven"}}]}]})", "A",
     "field count (int): expected an integer"},
    {"missing reference",
     R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "settings": {"target": "Ghost"}}]}]}]})",
     "A/B", "field target (object): no object \"Ghost\""},
    {"reference without the component",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "settings": {"cam": "A"}}]}]})", "A",
     "has no Camera"},
    {"ambiguous reference",
     R"({"objects": [{"name": "X", "children": [{"name": "C"}]}, {"name": "Y", "children": [{"name": "C"}]},
                     {"name": "A", "components": [{"type": "Probe", "settings": {"target": "C"}}]}]})",
     "A", "\"C\" matches 2 objects (X/C, Y/C)"},
    {"bad list entry",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "settings": {"items": ["A", 3]}}]}]})", "A",
     "entry 1: expected an object path"},
    {"duplicate sibling", R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": "B"}]}]})", "A/B",
     "duplicate name"},
    {"unknown object key", R"({"objects": [{"name": "A", "activ": false}]})", "A", "unknown key \"activ\""},
    {"bad transform", R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})", "A",
     "transform position: expected 3 numbers"},
    {"nameless object", R"({"objects": [{"name": "A", "children": [{"tag": "x"}]}]})", "A/children[0]",
     "needs a \"name\""},
};

TEST_F(SceneLoaderTest, EachFaultIsReportedWithFileObjectAndReason) {
    for (const auto& c : kBadCases) {
        SCOPED_TRACE(c.label);
        const auto problems = eng::CheckScene(FileOf("Level", c.text), {});
        // Exactly one problem: a fault must not cause follow-up errors, and the lines below read
        // the first entry.
        ASSERT_EQ(problems.size(), 1u) << AllText(problems);
        EXPECT_EQ(problems[0].file, "Level.json");
        EXPECT_EQ(problems[0].object, c.object);
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].message;
    }
}

TEST_F(SceneLoaderTest, AllFaultsOfAFileAreReportedAtOnceAndNothingWakes) {
    // Three faults in one object: 1.5 is no integer, "B" names no object, and "Nope" is no
    // component type. Checking must go on after the first.
    const auto problems = eng::CheckScene(FileOf("Level", R"({"objects": [
      {"name": "A", "components": [{"type": "Probe", "settings": {"count": 1.5, "target": "B"}}, {"type": "Nope"}]}]})"),
                                          {});
    EXPECT_EQ(problems.size(), 3u) << AllText(problems);
    // A check may create objects to resolve references, but it must not start their components.
    EXPECT_EQ(Probe::wakes, 0);
}

// A child named like an earlier child of the same parent is a duplicate, and only that: whether the parent has fewer
// children than the scene has objects of that name or the other way round, and for the roots.
TEST_F(SceneLoaderTest, ADuplicateNameIsOneAmongSiblingsOnly) {
    // The duplicates are the object paths expected in the report, in order; an empty list means
    // the scene is clean.
    struct Case {
        const char* what;
        const char* objects;
        std::vector<std::string> duplicates;
    };
    // The rows vary which side is larger. In the small family P has 3 children while 5 objects of
    // the scene are called "C"; in the large one P has 5 children and the name "a" occurs twice. A
    // search that starts from the shorter side must give the same answer in both.
    const Case cases[] = {
        {"two roots", R"([{"name": "A"}, {"name": "A"}])", {"A"}},
        {"one name under two parents", R"([{"name": "P", "children": [{"name": "C"}]}, {"name": "Q", "children": [{"name": "C"}]}])", {}},
        {"a name common elsewhere, twice in a small family",
         R"([{"name": "Q1", "children": [{"name": "C"}]}, {"name": "Q2", "children": [{"name": "C"}]},
             {"name": "Q3", "children": [{"name": "C"}]}, {"name": "P", "children": [{"name": "X"}, {"name": "C"}, {"name": "C"}]}])",
         {"P/C"}},
        {"a rare name twice in a large family",
         R"([{"name": "P", "children": [{"name": "a"}, {"name": "b"}, {"name": "c"}, {"name": "d"}, {"name": "a"}]}])", {"P/a"}},
        {"a large family with a name used only elsewhere",
         R"([{"name": "Q", "children": [{"name": "a"}]}, {"name": "P", "children": [{"name": "b"}, {"name": "c"}, {"name": "a"}]}])", {}},
        {"a root named like children", R"([{"name": "Q", "children": [{"name": "A"}]}, {"name": "A"}, {"name": "A"}])", {"A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::SceneFile file{"Level", "Level.json", eng::ParseJsonText(std::string(R"({"objects": )") + c.objects + "}")};
        std::vector<std::string> duplicates;
        for (const auto& p : eng::CheckScene(file, {})) {
            // Any other kind of problem would mean that the row itself is faulty.
            EXPECT_NE(p.message.find("duplicate name"), std::string::npos) << p.Text();
            duplicates.push_back(p.object);
        }
        EXPECT_EQ(duplicates, c.duplicates);
    }
}

// One rule finds its object by name, one by tag, and the third belongs to another scene, so it
// must stay silent when Level is checked.
eng::SceneRules RulesForLevel() {
    eng::SceneRules rules;
    rules.objects.push_back({{"Level"}, "AddCall", "", {"Probe"}, true, true});
    rules.objects.push_back({{"Level"}, "", "Player", {"Camera"}, true, true});
    rules.objects.push_back({{"Other"}, "OnlyElsewhere", "", {}, true, true});
    return rules;
}

TEST_F(SceneLoaderTest, RequiredObjects) {
    // Each row breaks one rule and keeps the others. In "duplicate name" the two AddCall objects
    // have different parents, so they are no duplicate siblings; it is the rule that objects. In
    // "tagged object missing" the tag is there but the Camera is not, which counts as missing.
    const struct {
        const char* label;
        const char* text;
        const char* message;
    } cases[] = {
        {"missing object", R"({"objects": [{"name": "P", "tag": "Player", "components": [{"type": "Camera"}]}]})",
         "missing object \"AddCall\""},
        {"duplicate name",
         R"({"objects": [{"name": "P", "tag": "Player", "components": [{"type": "Camera"}]},
                         {"name": "AddCall", "components": [{"type": "Probe", "settings": {"items": ["P", "P"]}}]},
                         {"name": "Box", "children": [{"name": "AddCall"}]}]})",
         "duplicate name \"AddCall\""},
        {"component missing",
         R"({"objects": [{"name": "P", "tag": "Player", "components": [{"type": "Camera"}]}, {"name": "AddCall"}]})",
         "needs a component Probe"},
        {"inactive at start",
         R"({"objects": [{"name": "P", "tag": "Player", "components": [{"type": "Camera"}]},
                         {"name": "Off", "active": false, "children": [
                           {"name": "AddCall", "components": [{"type": "Probe", "settings": {"items": ["P", "P"]}}]}]}]})",
         "must be active when the scene starts"},
        {"tagged object missing",
         R"({"objects": [{"name": "P", "tag": "Player"},
                         {"name": "AddCall", "components": [{"type": "Probe", "settings": {"items": ["P", "P"]}}]}]})",
         "the scene needs an object tagged \"Player\" with Camera"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto problems = eng::CheckScene(FileOf("Level", c.text), RulesForLevel());
        ASSERT_EQ(problems.size(), 1u) << AllText(problems);
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].Text();
    }
    // The counterpart of the rows above: with both Level rules met nothing is reported, although
    // the scene has no "OnlyElsewhere".
    const auto good = eng::CheckScene(FileOf("Level", R"({"objects": [
      {"name": "P", "tag": "Player", "components": [{"type": "Camera"}]},
      {"name": "AddCall", "components": [{"type": "Probe", "settings": {"items": ["P", "P"]}}]}]})"),
                                      RulesForLevel());
    EXPECT_TRUE(good.empty()) << AllText(good);
}

TEST_F(SceneLoaderTest, SyntaxErrorNamesLineAndColumn) {
    const auto dir = std::filesystem::temp_directory_path() / "cadence_scene_syntax";
    std::filesystem::create_directories(dir);
    const auto path = dir / "Broken.json";
    // The comma before the closing brace is the fault, on the second line. The expected text stops
    // at the word "column", since the exact position is tested with the reader.
    std::ofstream(path) << "{\"objects\": [\n  {\"name\": \"A\",}\n]}\n";
    try {
        eng::ReadSceneFile(path);
        FAIL() << "no error";
    } catch (const eng::SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("Broken.json: line 2, column"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(dir);
}

TEST_F(SceneLoaderTest, BadFixtureStopsRegistrationNamingFileAndObject) {
    const std::filesystem::path fixtures = CADENCE_SCENE_FIXTURES;
    try {
        eng::RegisterSceneFiles(engine, fixtures / "build.json", fixtures / "scenes", {});
        FAIL() << "bad scene accepted";
    } catch (const eng::SceneError& e) {
        const std::string what = e.what();
        // Both faults lie in the same file, one in a child of the other's object, and one
        // exception has to name them together.
        EXPECT_NE(what.find("BadScene.json: Menu/Start: component Camera has no field \"dept\""), std::string::npos)
            << what;
        EXPECT_NE(what.find("BadScene.json: Menu/Start/Label: unknown component type \"Txt\""), std::string::npos)
            << what;
    }
    // Registration is all or nothing: after an error the build list is empty and PlainScene cannot
    // be loaded either.
    EXPECT_TRUE(engine.buildList().empty());
    EXPECT_THROW(engine.LoadScene("PlainScene"), std::runtime_error);
}

TEST_F(SceneLoaderTest, RegisteredFilesLoadByNameAndIndex) {
    const auto dir = std::filesystem::temp_directory_path() / "cadence_scene_register";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "build.json") << R"({"scenes": ["First", "Second"]})";
    std::ofstream(dir / "First.json") << R"({"objects": [{"name": "One"}]})";
    std::ofstream(dir / "Second.json") << R"({"objects": [{"name": "Two"}]})";
    eng::RegisterSceneFiles(engine, dir / "build.json", dir, {});
    // Indexes follow the order of "scenes" in the build list and start at 0, so 1 is "Second" and
    // "First" has build index 0.
    engine.LoadScene(1);
    EXPECT_EQ(engine.scene().name(), "Second");
    EXPECT_NE(engine.Find("Two"), nullptr);
    engine.LoadScene("First");
    EXPECT_EQ(engine.scene().buildIndex(), 0);
    std::filesystem::remove_all(dir);
}

TEST_F(SceneLoaderTest, BuildListFaults) {
    const auto dir = std::filesystem::temp_directory_path() / "cadence_scene_buildlist";
    std::filesystem::create_directories(dir);
    // Two problems are expected: the second "A" repeats a name, and 3 is not a string.
    std::ofstream(dir / "build.json") << R"({"scenes": ["A", "A", 3]})";
    try {
        eng::ReadBuildList(dir / "build.json");
        FAIL() << "accepted";
    } catch (const eng::SceneError& e) {
        EXPECT_EQ(e.problems().size(), 2u) << e.what();
    }
    // A well-formed list can still fail, here because it names a scene that has no file.
    std::ofstream(dir / "build.json") << R"({"scenes": ["Missing"]})";
    EXPECT_THROW(eng::RegisterSceneFiles(engine, dir / "build.json", dir, {}), eng::SceneError);
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

TEST_F(SceneLoaderTest, FieldsMustBeGivenWhatTheirRegistrationDemands) {
    // A leaves out its target and has a null among its items, B is correct, and C has one level
    // where two are demanded. C's empty "items" is accepted: Required asks that each entry names
    // an object, not that there are entries.
    const auto problems = eng::CheckScene(FileOf("Level", R"({"objects": [
      {"name": "A", "components": [{"type": "Needy", "settings": {"items": ["A", null], "levels": [1, 2]}}]},
      {"name": "B", "components": [{"type": "Needy", "settings": {"target": "A", "items": ["A"], "levels": [1, 2]}}]},
      {"name": "C", "components": [{"type": "Needy", "settings": {"target": "A", "items": [], "levels": [1]}}]}]})"),
                                          {});
    ASSERT_EQ(problems.size(), 3u) << AllText(problems);
    // C comes first although it is last in the text: list lengths are reported ahead of demands on
    // references.
    EXPECT_EQ(problems[0].Text(), "Level.json: C: component Needy, field levels: 1 entries, needs at least 2 (two levels)");
    EXPECT_EQ(problems[1].Text(), "Level.json: A: component Needy, field target: must be set");
    EXPECT_EQ(problems[2].Text(), "Level.json: A: component Needy, field items: every entry must name an object");
}

// A demand that cannot hold, or a rule naming a component no folder registered, stops the game at start-up.
TEST_F(SceneLoaderTest, AMisdeclaredDemandOrAnUnknownRuleComponentIsAnErrorAtStartUp) {
    // A type of its own, so the failed registrations do not touch the fields of Probe or Needy.
    struct Misdeclared : eng::Component {
        int count = 0;
        eng::SceneObject* target = nullptr;
    };
    auto& types = eng::TypeRegistry::Global();
    // Required suits references, not a plain int; AtLeast suits lists, not a single object; and
    // Required with no field before it has nothing to apply to. These are mistakes in the program,
    // hence logic_error and not a SceneError.
    EXPECT_THROW(types.Add<Misdeclared>("Misdeclared").Field("count", &Misdeclared::count).Required(), std::logic_error);
    EXPECT_THROW(types.Add<Misdeclared>("Misdeclared").Field("target", &Misdeclared::target).AtLeast(1, ""),
                 std::logic_error);
    EXPECT_THROW(types.Add<Misdeclared>("Misdeclared").Required(), std::logic_error);

    eng::SceneRules rules;
    // "Probe" is registered and "Prob" is not, so one problem is expected and it must name the
    // second.
    rules.objects.push_back({{}, "AddCall", "", {"Probe", "Prob"}, true, true});
    const auto wrong = eng::CheckSceneRules(rules);
    ASSERT_EQ(wrong.size(), 1u) << AllText(wrong);
    EXPECT_EQ(wrong[0].Text(),
              "scene rules: the rule for the object \"AddCall\" with Probe, Prob names \"Prob\", which is no "
              "registered component");
    const auto dir = std::filesystem::temp_directory_path() / "cadence_rules_checked_first";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "build.json") << R"({"scenes": ["Level"]})";
    // This AddCall has no "Prob", so checking the scene against the rule would add a problem. The
    // single one expected, from "scene rules", shows that the rules are checked before the scenes.
    std::ofstream(dir / "Level.json") << R"({"objects": [{"name": "AddCall", "components": [{"type": "Probe"}]}]})";
    try {
        eng::RegisterSceneFiles(engine, dir / "build.json", dir, rules);
        ADD_FAILURE() << "no error";
    } catch (const eng::SceneError& e) {
        EXPECT_EQ(e.problems().size(), 1u) << e.what();
        EXPECT_EQ(e.problems()[0].file, "scene rules");
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// Returns an empty string when registration succeeds. The engine is passed in so that the caller
// can look at its build list or load from it afterwards.
std::string RegisteringProblems(eng::Engine& engine, const std::filesystem::path& dir, std::span<const uint64_t> stamps) {
    try {
        eng::RegisterSceneFiles(engine, dir / "build.json", dir, {}, stamps);
        return "";
    } catch (const eng::SceneError& e) {
        return e.what();
    }
}

// A stamp lets start-up skip the check only for the very name and bytes it was made from; anything else is checked
// in full and fails with the same words as without stamps.
TEST_F(SceneLoaderTest, AStampSkipsTheCheckOnlyForTheSameNameAndBytes) {
    const std::string good = R"({"objects": [{"name": "A", "components": [{"type": "Probe", "settings": {"count": 3}}]}]})";
    const std::string unknownField = R"({"objects": [{"name": "A", "components": [{"type": "Probe", "settings": {"cout": 3}}]}]})";
    const std::string broken = "{\"objects\": [\n  {\"name\": \"A\",}\n]}\n";
    // The stamp may be made from other bytes or another name than the file on disk will have,
    // which is what the rows vary.
    struct Case {
        const char* what;
        std::string text;
        uint64_t stamp;
        const char* error;  // empty: it registers
    };
    // Only the first row's stamp fits its file. The third is made from the very bytes of the file
    // but for the scene "Other", so the name alone must be enough to make it useless.
    const Case cases[] = {
        {"the stamped bytes", good, eng::SceneStamp("Level", good), ""},
        {"an edit after the stamp", unknownField, eng::SceneStamp("Level", good), "Level.json: A: component Probe has no field \"cout\""},
        {"the same bytes under another name", unknownField, eng::SceneStamp("Other", unknownField), "has no field \"cout\""},
        {"a syntax error after the stamp", broken, eng::SceneStamp("Level", good), "Level.json: line 2, column"},
    };
    const auto dir = std::filesystem::temp_directory_path() / "cadence_scene_stamps";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "build.json") << R"({"scenes": ["Level"]})";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(dir / "Level.json", std::ios::trunc) << c.text;
        // Two fresh engines for each row, one without stamps as the reference, so that no earlier
        // registration affects the comparison.
        eng::Engine checked, stamped;
        const std::string unstampedProblems = RegisteringProblems(checked, dir, {});
        const uint64_t stamps[] = {c.stamp};
        const std::string problems = RegisteringProblems(stamped, dir, stamps);
        EXPECT_EQ(problems, unstampedProblems);
        // True when the expected error is not empty. Such a row ends here, since no scene was
        // registered that could be loaded.
        if (*c.error) {
            EXPECT_NE(problems.find(c.error), std::string::npos) << problems;
            EXPECT_TRUE(stamped.buildList().empty());
            continue;
        }
        ASSERT_EQ(problems, "");
        stamped.LoadScene("Level");
        ASSERT_NE(stamped.Find("A"), nullptr);
        // Skipping the check must not skip the settings, so the value from the file is read back.
        EXPECT_EQ(stamped.Find("A")->Find<Probe>()->count, 3);
    }
    std::filesystem::remove_all(dir);
}

// What start-up read is what the game builds: a file changed later (by an editor, mid-game) is not picked up half
// checked. And a stamp that wrongly vouches for a scene of parts this game does not have still cannot build it: the
// load says what is wrong (the game's rules on a built scene are checked at start or by the build, not at each load).
TEST_F(SceneLoaderTest, AStampedSceneIsBuiltFromTheBytesReadAtStart) {
    const std::string good = R"({"objects": [{"name": "A"}]})";
    const std::string bad = R"({"objects": [{"name": "B", "components": [{"type": "Nope"}]}]})";
    const auto dir = std::filesystem::temp_directory_path() / "cadence_scene_stamped_bytes";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "build.json") << R"({"scenes": ["Level", "Wrong"]})";
    std::ofstream(dir / "Level.json") << good;
    std::ofstream(dir / "Wrong.json") << bad;
    // The second stamp fits bytes that are faulty, so registration accepts them and the fault
    // shows up at the load.
    const uint64_t stamps[] = {eng::SceneStamp("Level", good), eng::SceneStamp("Wrong", bad)};
    eng::RegisterSceneFiles(engine, dir / "build.json", dir, {}, stamps);
    // Overwrites the file after registration, with a different object name to show which bytes
    // were built.
    std::ofstream(dir / "Level.json", std::ios::trunc) << R"({"objects": [{"name": "Edited"}]})";
    // Loaded twice, because the bytes must still be there after the first build.
    for (int load = 0; load < 2; ++load) {
        engine.LoadScene("Level");
        EXPECT_NE(engine.Find("A"), nullptr);
        EXPECT_EQ(engine.Find("Edited"), nullptr);
    }
    try {
        engine.LoadScene("Wrong");
        ADD_FAILURE() << "a bad scene was built";
    } catch (const eng::SceneError& e) {
        // The message from a load carries the file's full path, here compared as a whole.
        EXPECT_EQ(std::string(e.what()), (dir / "Wrong.json").string() + ": B: unknown component type \"Nope\"");
    }
    std::filesystem::remove_all(dir);
}

// A document parsed ahead is built in place of the file only for a checked file whose stamp it carries; any other
// file, or lists that hold no document, are parsed from the file as without it.
TEST_F(SceneLoaderTest, APackedDocumentStandsInOnlyForTheBytesOfItsStamp) {
    const std::string file = R"({"objects": [{"name": "FromFile"}]})";
    // The packed document deliberately differs from the file, so the name of the object built
    // tells which one was used.
    const eng::JsonDoc packedDoc = eng::ParseJsonDoc(R"({"objects": [{"name": "FromPack"}]})");
    // These lists point into packedDoc, which therefore has to outlive the engines that build from
    // them.
    const eng::JsonDoc::Lists packed = packedDoc.lists();
    const uint64_t stamp = eng::SceneStamp("Level", file);
    struct Case {
        const char* what;
        bool checked;
        uint64_t packedStamp;
        eng::JsonDoc::Lists doc;
        const char* built;
    };
    // The second row's stamp differs from the file's by one added space. In the last row the
    // packed stamp fits, but no stamp vouches for the file, so the file has to be parsed and
    // checked.
    const Case cases[] = {
        {"the file's stamp", true, stamp, packed, "FromPack"},
        {"another file's stamp", true, eng::SceneStamp("Level", file + " "), packed, "FromFile"},
        {"lists that hold no document", true, stamp, {}, "FromFile"},
        {"a file that was not checked", false, stamp, packed, "FromFile"},
    };
    const auto dir = std::filesystem::temp_directory_path() / "cadence_scene_packed";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "build.json") << R"({"scenes": ["Level"]})";
    std::ofstream(dir / "Level.json") << file;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Engine e;
        const uint64_t stamps[] = {stamp};
        const eng::PackedScene docs[] = {{c.packedStamp, c.doc}};
        // The type is written out on both sides because the two branches of the conditional must
        // agree; the empty span means that no scene counts as checked.
        eng::RegisterSceneFiles(e, dir / "build.json", dir, {}, c.checked ? std::span<const uint64_t>(stamps) : std::span<const uint64_t>(),
                                docs);
        e.LoadScene("Level");
        EXPECT_NE(e.Find(c.built), nullptr);
        // One object in all, so the packed document replaced the file's contents and was not added
        // to them.
        EXPECT_EQ(e.scene().objects().size(), 1u);
    }
    std::filesystem::remove_all(dir);
}

TEST(SceneStamp, AnyChangeOfTheNameOrTheBytesMovesIt) {
    struct Pair {
        std::string_view nameA, bytesA, nameB, bytesB;
    };
    using namespace std::string_view_literals;
    // Eight groups of 8 equal letters and 3 bytes more, 67 in all, so each group is one step of
    // the hash and the last 3 bytes form an incomplete one. The first edited text changes byte 15,
    // counted from 0, and the second byte 63.
    constexpr std::string_view kLong = "aaaaaaaabbbbbbbbccccccccddddddddeeeeeeeeffffffffgggggggghhhhhhhhijk";
    constexpr std::string_view kLongEditedInTheSecondStep = "aaaaaaaabbbbbbbBccccccccddddddddeeeeeeeeffffffffgggggggghhhhhhhhijk";
    constexpr std::string_view kLongEditedInTheLastStep = "aaaaaaaabbbbbbbbccccccccddddddddeeeeeeeeffffffffgggggggghhhhhhhHijk";
    constexpr std::string_view kLongFirstTwoStepsSwapped = "bbbbbbbbaaaaaaaaccccccccddddddddeeeeeeeeffffffffgggggggghhhhhhhhijk";
    // Both sides of "Me" + "nu{}" and "Men" + "u{}" join to the same bytes, so a stamp over the
    // joined text could not tell them apart. The sv suffix keeps the NUL in "ab\0", which a plain
    // C string would drop as its end.
    const Pair pairs[] = {
        {"Menu", "{\"objects\": []}", "Menu", "{\"objects\": [] }"},
        {"Menu", "{\"objects\": []}", "Meny", "{\"objects\": []}"},
        {"Menu", "0123456789abcdef", "Menu", "0123456789abcdeF"},  // the last byte of a whole step
        {"Menu", "ab", "Menu", "ab\0"sv},                             // a trailing NUL is not padding
        {"Menu", "", "Menu", "\0"sv},
        {"Me", "nu{}", "Men", "u{}"},                                 // where the name ends counts
        {"Menu", std::string_view("x", 1), "Menu", std::string_view("xxxxxxxx", 8)},
        // Runs of 32 bytes and more go four steps abreast: an edit in any of them, or two steps trading places.
        {"Menu", kLong, "Menu", kLongEditedInTheSecondStep},
        {"Menu", kLong, "Menu", kLongEditedInTheLastStep},
        {"Menu", kLong, "Menu", kLongFirstTwoStepsSwapped},
        {"Menu", kLong, "Menu", kLong.substr(0, 64)},
    };
    // A failure prints the lengths and not the bytes, which may hold a NUL or differ in one letter
    // of a long run.
    for (const auto& p : pairs)
        EXPECT_NE(eng::SceneStamp(p.nameA, p.bytesA), eng::SceneStamp(p.nameB, p.bytesB))
            << p.nameA << " " << p.bytesA.size() << " / " << p.nameB << " " << p.bytesB.size();
}

}  // namespace
