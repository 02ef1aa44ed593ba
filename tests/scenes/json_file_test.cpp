// The reader of the game's JSON files: every bad input is an error naming its line and column, and no input
// can exhaust the stack or give two values to one key.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include <sys/stat.h>

#include "platform/scene/JsonFile.h"
#include "platform/scene/SceneLoader.h"
#include "tests/support/EngineFixture.h"

using eng::Json;
using ::testing::HasSubstr;

namespace {

// A bad text with the name its test instance gets and the message both readers must give. The text
// is a std::string because a row may be built at start-up, as Nested(10000) is.
struct BadText {
    const char* name;
    std::string text;
    const char* error;  // the whole message, line and column first
};
// googletest calls this when it prints a parameter, so a failing TooDeep shows its name and not
// 20,000 brackets.
void PrintTo(const BadText& c, std::ostream* os) { *os << c.name; }

// Nested(3) gives "[[[]]]", so the text is twice as long as the number of levels.
std::string Nested(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// Lines and columns count from 1. In {"speed": 1e999} the quoted key fills columns 2 to 8, so the
// number starts at 11. A fault at the end of the text stands one past the last byte, as in
// Unterminated: 8 bytes, column 9. A duplicate is reported at its second key, and the message also
// points back at the first.
const BadText kBadTexts[] = {
    {"HugeNumber", R"({"speed": 1e999})", "line 1, column 11: the number 1e999 is too large"},
    {"HugeNegativeNumber", "[0,\n -2e400]", "line 2, column 2: the number -2e400 is too large"},
    {"DuplicateKey", "{\"name\": \"A\",\n  \"tag\": \"x\",\n  \"name\": \"B\"}",
     "line 3, column 3: duplicate key \"name\": it is also at line 1, column 2"},
    {"DuplicateKeyDeepInside", R"({"a": [{"k": 1, "k": 1}]})",
     "line 1, column 17: duplicate key \"k\": it is also at line 1, column 9"},
    {"TooDeep", Nested(10000), "line 1, column 129: nesting deeper than 128 levels"},
    {"TrailingComma", "{\"objects\": [\n  {\"name\": \"A\",}\n]}", "line 2, column 16: expected a key in double quotes, found '}'"},
    {"NotUtf8", "[\"caf\xe9\"]", "line 1, column 6: the text is not UTF-8 here"},
    {"LoneSurrogate", R"(["\udc00"])", "line 1, column 9: a low surrogate without a high one"},
    {"ControlInString", "[\"a\tb\"]", "line 1, column 4: a string may not hold byte 0x09 (write it escaped)"},
    {"Unterminated", "{\"a\": \"b", "line 1, column 9: unexpected end of the file inside a string"},
    {"Empty", "", "line 1, column 1: unexpected end of the file; expected a value"},
    {"TextAfter", "{} {}", "line 1, column 4: unexpected text after the end of the document"},
    {"BadWord", "[nul]", "line 1, column 2: expected a value, found 'n'"},
    {"LeadingZeroThenDigits", "[01]", "line 1, column 3: expected ',' or ']', found '1'"},
    // The flat reader meets a key given twice only as its object closes, after this fault.
    {"DuplicateKeyBeforeAFault", "{\"a\": 1, \"a\": 2, \"b\": [}", "line 1, column 10: duplicate key \"a\": it is also at line 1, column 2"},
};

// Runs its test once for each row of kBadTexts.
class BadJson : public ::testing::TestWithParam<BadText> {};

// The tree reader and the flat reader must fail with identical words. FAIL returns from the test,
// so if the first reader accepts the text the second is not tried, while a wrong message lets both
// be compared.
TEST_P(BadJson, IsAnErrorAtItsLineAndColumn) {
    try {
        eng::ParseJsonText(GetParam().text);
        FAIL() << "accepted";
    } catch (const eng::JsonTextError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().error);
    }
    // The flat reader finds some faults in another order, so the same row is checked again here
    // and the message says which reader differed.
    try {
        eng::ParseJsonDoc(GetParam().text);
        FAIL() << "accepted as a flat document";
    } catch (const eng::JsonTextError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().error) << "as a flat document";
    }
}

// The lambda puts the row's name in the test's name, as in
// Json/BadJson.IsAnErrorAtItsLineAndColumn/HugeNumber. googletest accepts letters, digits and
// underscores there and needs the names to be unique.
INSTANTIATE_TEST_SUITE_P(Json, BadJson, ::testing::ValuesIn(kBadTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JsonText, ReadsWhatTheGameWritesAsJsonDoes) {
    // Nesting exactly at the limit is accepted, and TooDeep in the table is refused at the first
    // bracket beyond 128, so the limit is tested from both sides.
    EXPECT_EQ(eng::ParseJsonText(Nested(eng::kMaxJsonNesting)), Json::parse(Nested(eng::kMaxJsonNesting)));
    // The numbers lie at the borders between kinds: "u" is 2^64 - 1, the largest unsigned value,
    // and "big" is one below the smallest signed 64-bit value, so it can only be a float. The
    // string mixes escapes, a surrogate pair for one character and a raw UTF-8 letter.
    const std::string text = R"({"i": -12, "u": 18446744073709551615, "big": -9223372036854775809, "f": 0.25,
        "tiny": 1e-400, "s": "\"\\\/\b\f\n\r\t\u00e9\ud83d\udeb2 Gänge", "list": [true, false, null, {}, []]})";
    const Json ours = eng::ParseJsonText(text);
    EXPECT_EQ(ours, Json::parse(text));
    // Json compares numbers by value even when their kinds differ, so the equality above would not
    // notice a wrong kind.
    EXPECT_TRUE(ours["i"].is_number_integer());
    EXPECT_TRUE(ours["u"].is_number_unsigned());
    EXPECT_TRUE(ours["big"].is_number_float());
    // A number too small for a double becomes zero, unlike 1e999, which is an error.
    EXPECT_EQ(ours["tiny"].get<double>(), 0.0);
    const std::filesystem::path assets = CADENCE_ASSETS_DIR;
    for (const char* file : {"scenes/Menu.json", "scenes/GamePlay.json", "scenes/GamePlay1.json", "build.json",
                             "settings.json"}) {
        SCOPED_TRACE(file);
        std::ifstream in(assets / file);
        // Stream-buffer iterators keep white space, which formatted reading would skip. A file
        // that cannot be opened gives empty text, which ParseJsonText refuses, so a missing asset
        // fails the test.
        const std::string whole{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(eng::ParseJsonText(whole), Json::parse(whole));
    }
}

// The flat form holds what the tree holds: every value of the same kind, an object's members in the order of their keys.
TEST(JsonText, AFlatDocumentHoldsWhatTheTreeHolds) {
    // Checks both ways into the flat form, from text and from a tree, by turning each back into a
    // tree. It returns the document for closer checks, so it can use EXPECT but not ASSERT, which
    // needs a function returning void.
    const auto same = [](const std::string& text) {
        const eng::JsonDoc doc = eng::ParseJsonDoc(text);
        const Json tree = eng::ParseJsonText(text);
        EXPECT_EQ(doc.root().ToJson(), tree);
        EXPECT_EQ(eng::JsonDoc(tree).root().ToJson(), tree);
        return doc;
    };
    // The keys are written out of order on purpose. They come back as "", "a", "k", "s", "z", so
    // "z", written first, has index 4.
    const eng::JsonDoc doc = same(R"({"z": [1, -2, 18446744073709551615, 0.5], "a": {"m": "x", "b": null, "\u00e9": true},
        "": [], "k": {}, "s": "two\nlines"})");
    const eng::JsonView root = doc.root();
    ASSERT_EQ(root.size(), 5u);
    EXPECT_EQ(root.key(0), "");
    EXPECT_EQ(root.key(1), "a");
    EXPECT_EQ(root.key(4), "z");
    // The members of "a" sort as "b", "m" and then the accented letter, whose UTF-8 bytes are
    // larger than those of ASCII letters.
    EXPECT_EQ(root.find("a")->key(2), "\u00e9");
    EXPECT_FALSE(root.find("y"));
    EXPECT_FALSE(root.find("z")->find("a"));  // a list has no members
    const eng::JsonView list = *root.find("z");
    EXPECT_EQ(list[1].kind(), eng::JsonView::Kind::Integer);
    EXPECT_EQ(list[2].kind(), eng::JsonView::Kind::Unsigned);
    EXPECT_EQ(list[3].kind(), eng::JsonView::Kind::Real);
    EXPECT_EQ(root.find("s")->string(), "two\nlines");
    // The root need not be an object or a list, and one key may recur at different depths without
    // being a duplicate.
    for (const char* text : {"null", "3", "\"\"", "[[[]]]", "{\"a\": {\"a\": {\"a\": 1}}}"}) {
        SCOPED_TRACE(text);
        same(text);
    }
    const std::filesystem::path assets = CADENCE_ASSETS_DIR;
    for (const char* file : {"scenes/Menu.json", "scenes/GamePlay.json", "scenes/GamePlay1.json"}) {
        SCOPED_TRACE(file);
        std::ifstream in(assets / file);
        same({std::istreambuf_iterator<char>(in), {}});
    }
}

// A document read in place from another's lists is that document, and stays so through copies and moves (which
// read the same lists), while a parsed one's copies read lists of their own, also when its text is short enough
// to live inside the string. Lists that hold no value give no document.
TEST(JsonText, ADocumentReadInPlaceIsTheDocumentItsListsCameFrom) {
    const std::string text = R"({"z": [1, -2, 18446744073709551615, 0.5, true, false, null], "a": {"m": "x", "\u00e9": "two\nlines"},
        "": [], "k": {}})";
    const eng::JsonDoc parsed = eng::ParseJsonDoc(text);
    EXPECT_EQ(eng::ParseJsonDoc(text), parsed);
    EXPECT_FALSE(eng::ParseJsonDoc(R"({"z": 1})") == eng::ParseJsonDoc(R"({"z": 2})"));
    // Comparing with a fresh tree as well as with the parsed document catches a fault that both
    // flat documents might share. The escaped key and the line break make sure that decoded text
    // is read.
    const auto reads = [&](const eng::JsonDoc& doc) {
        EXPECT_EQ(doc.root().ToJson(), eng::ParseJsonText(text));
        EXPECT_EQ(doc.root().find("a")->find("\u00e9")->string(), "two\nlines");
        EXPECT_EQ(doc, parsed);
    };
    auto inPlace = eng::JsonDoc::InPlace(parsed.lists());
    ASSERT_TRUE(inPlace);
    reads(*inPlace);
    // Equal addresses show that the lists were not copied, which equal contents could not show.
    EXPECT_EQ(inPlace->lists().nodes.data(), parsed.lists().nodes.data());
    // The copy is taken before the next line moves from *inPlace, so both start from a full
    // document.
    eng::JsonDoc copied = *inPlace;
    eng::JsonDoc moved = std::move(*inPlace);
    eng::JsonDoc assigned;
    assigned = copied;
    for (const eng::JsonDoc* doc : {&copied, &moved, &assigned}) {
        reads(*doc);
        EXPECT_EQ(doc->lists().text.data(), parsed.lists().text.data());
    }
    EXPECT_FALSE(eng::JsonDoc::InPlace({}));

    for (const char* small : {"7", "\"ab\"", "[true]", R"({"k": "v"})"}) {
        SCOPED_TRACE(small);
        auto source = std::make_unique<eng::JsonDoc>(eng::ParseJsonDoc(small));
        // The address is kept to be compared after the source is gone; nothing reads through it.
        const char* sourceText = source->lists().text.data();
        eng::JsonDoc copy = *source;
        eng::JsonDoc assignedCopy;
        assignedCopy = *source;
        // These texts are kept short because a move could hand over the heap buffer of a long
        // string, and then an unchanged address would be correct.
        eng::JsonDoc movedOut = std::move(*source);
        // The source is destroyed before its copies are read, so a list still pointing into it
        // would refer to memory that is gone.
        source.reset();
        for (const eng::JsonDoc* doc : {&copy, &assignedCopy, &movedOut}) {
            EXPECT_NE(doc->lists().text.data(), sourceText);
            EXPECT_EQ(doc->root().ToJson(), Json::parse(small));
        }
    }
}

TEST(JsonText, NumbersReadAsJsonDoesAtTheirEdges) {
    // 9223372036854775808 is one above the signed range and still fits unsigned, while
    // 18446744073709551616 is 2^64 and fits neither. 4.9e-324, 2.2250738585072014e-308 and
    // 1.7976931348623157e308 are the smallest subnormal, smallest normal and largest double.
    const std::string text = R"([0, -0, 9223372036854775807, -9223372036854775808, 9223372036854775808,
        18446744073709551616, 4.9e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 0.1000000000000000055511151231257827,
        123456789012345678901234567890, 1E5, 1e+5, 25e-1, -0.0, 3.14159265358979323846264338327950288])";
    const Json ours = eng::ParseJsonText(text);
    const Json theirs = Json::parse(text);
    // An ASSERT, because the loop indexes both lists with one counter and must not run past the
    // shorter.
    ASSERT_EQ(ours.size(), theirs.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        EXPECT_EQ(ours[i], theirs[i]) << i;
        // Checked apart from the value, since an integer and a float of equal value compare as
        // equal.
        EXPECT_EQ(ours[i].is_number_float(), theirs[i].is_number_float()) << i;
    }
}

// Gives each test a folder with a "scenes" subfolder, to be filled with build lists and scene
// files for the fixture's engine.
class LoaderInput : public testing_support::EngineFixture {
protected:
    // The test's name is part of the folder's name, so tests of this fixture running at the same
    // time do not overwrite each other's files.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("cadence_loader_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override {
        // Clears what an interrupted run may have left, so that an old scene file cannot change
        // the result.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "scenes");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // loader reads them. Binary mode keeps them unchanged.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; }
    // Returns the text of the SceneError, or an empty string when registration succeeds, so a
    // fault that is accepted fails the caller's comparison. Other exceptions pass through and fail
    // the test.
    std::string RegisterError() {
        try {
            eng::RegisterSceneFiles(engine, dir / "build.json", dir / "scenes", {});
        } catch (const eng::SceneError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(LoaderInput, SceneAndBuildListFaultsNameTheFile) {
    Write("build.json", R"({"scenes": ["Level"]})");
    Write("scenes/Level.json", "{\"objects\": [\n  {\"name\": \"A\", \"transform\": {\"position\": [0, 1e999, 0]}}]}");
    EXPECT_EQ(RegisterError(), (dir / "scenes/Level.json").string() + ": line 2, column 47: the number 1e999 is too large");

    // Objects 10,000 levels deep: refused by the reader, nothing recurses that deep.
    std::string deep;
    // Each object adds two levels, its brace and its "children" bracket, so the text is some
    // 20,000 levels deep.
    for (int i = 0; i < 10000; ++i) deep += R"({"name": "o", "children": [)";
    for (int i = 0; i < 10000; ++i) deep += "]}";
    Write("scenes/Level.json", R"({"objects": [)" + deep + "]}");
    EXPECT_THAT(RegisterError(), HasSubstr("Level.json: line 1, column "));
    EXPECT_THAT(RegisterError(), HasSubstr("nesting deeper than 128 levels"));

    Write("build.json", "{\"scenes\": [\"Level\"],\n \"scenes\": [\"Other\"]}");
    EXPECT_EQ(RegisterError(), (dir / "build.json").string() +
                                   ": line 2, column 2: duplicate key \"scenes\": it is also at line 1, column 2");
}

TEST_F(LoaderInput, BuildListNamesStayInsideTheSceneFolder) {
    for (const std::string bad : {R"("../Menu")", R"("sub/Level")", R"("sub\\Level")", R"("Le\u0000vel")", R"("..")"}) {
        SCOPED_TRACE(bad);
        Write("build.json", R"({"scenes": [)" + bad + "]}");
        EXPECT_THAT(RegisterError(), HasSubstr("may not hold \"/\", \"\\\", \"..\" or a NUL"));
    }
}

TEST_F(LoaderInput, ADirectoryIsNotAFile) {
    std::filesystem::create_directories(dir / "build.json");
    EXPECT_EQ(RegisterError(), (dir / "build.json").string() + ": is a directory, not a file");
}

// A file is read whole whatever its size, also when its size is not known ahead (a pipe) and the bytes outgrow the
// first blocks; the same bytes come back as text.
TEST_F(LoaderInput, AFileIsReadWholeWhetherItsSizeIsKnownOrNot) {
    std::string large(300000, '\0');
    // The letters repeat every 26 bytes, beginning a, h, o, v, c. Since 26 divides no power of
    // two, a block of such a size that was lost or read twice would shift the pattern and show.
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>('a' + i * 7 % 26);
    for (const std::string& bytes : {large, std::string(), std::string("{}"), std::string(65536, 'x')}) {
        SCOPED_TRACE(bytes.size());
        Write("file.json", bytes);
        EXPECT_EQ(eng::ReadFileBytes(dir / "file.json").view(), bytes);
        EXPECT_EQ(eng::ReadTextFile(dir / "file.json"), bytes);
    }
    const auto pipe = dir / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe for writing waits until a reader opens it, so the writer needs its own
    // thread. Closing the stream is what gives the reader its end of file.
    std::thread writer([&] { std::ofstream(pipe, std::ios::binary) << large; });
    const eng::FileBytes read = eng::ReadFileBytes(pipe);
    // Joined after the read: joining earlier would wait for a writer that is itself waiting for
    // the reader.
    writer.join();
    EXPECT_EQ(read.view(), large);
}

TEST_F(LoaderInput, ManySiblingsWithOneNameTwiceAreFoundOnce) {
    // The duplicate check keeps a set of the names seen, so a wide scene costs a pass, not a pass per object.
    std::string objects;
    // Each sibling ends in a comma, so the repeated "o7" below closes the list without a trailing
    // comma.
    for (int i = 0; i < 20000; ++i) objects += R"({"name": "o)" + std::to_string(i) + R"("},)";
    objects += R"({"name": "o7"})";
    eng::SceneFile file{"Level", "Level.json", eng::ParseJsonText(R"({"objects": [)" + objects + "]}")};
    const auto problems = eng::CheckScene(file, {});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Text(), "Level.json: o7: duplicate name: another child of the same parent is called \"o7\"");
}

}  // namespace
