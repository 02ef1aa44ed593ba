// The command language's words, lines and tables: what parses, what is refused before anything runs, and the
// help printed from the same tables.
#include <gtest/gtest.h>

#include <sstream>

#include "apps/commands/Language.h"
#include "apps/commands/Session.h"
#include "apps/commands/Values.h"
#include "platform/adnet/AdSandbox.h"

namespace {

using Words = std::vector<std::string>;

// For tests that don't look at the line number; those that do call the parser directly with
// another one.
cmd::Command Parse(const Words& words) { return cmd::ParseCommand(words, 1); }

std::vector<std::string> ArgTexts(const std::vector<cmd::Arg>& args) {
    std::vector<std::string> out;
    for (const auto& a : args) out.push_back(a.text);
    return out;
}

// A # ends the line even in the middle of a word, quotes keep blanks together, and a quoted empty
// string still counts as a word. Tabs and a trailing carriage return separate words like blanks,
// so scripts with Windows line ends read the same. A quote left open is an error.
TEST(Language, WordsQuotesAndComments) {
    EXPECT_EQ(cmd::SplitWords("click \"Quater Final\"  # the round", 1), (Words{"click", "Quater Final"}));
    EXPECT_EQ(cmd::SplitWords("expect text Lapcounter 0/1#no blank before the comment", 1),
              (Words{"expect", "text", "Lapcounter", "0/1"}));
    EXPECT_EQ(cmd::SplitWords("expect banner \"\"", 1), (Words{"expect", "banner", ""}));
    EXPECT_EQ(cmd::SplitWords("  frames\t3 \r", 1), (Words{"frames", "3"}));
    EXPECT_EQ(cmd::SplitWords("\t  # only a comment", 1), Words{});
    EXPECT_THROW(cmd::SplitWords("click \"Quater Final", 4), cmd::ScriptError);
}

TEST(Language, CommandsAndTheirQueries) {
    // The query takes as many words as its row asks for, here three after "field". The next word
    // is the wanted value, and "within" introduces the window in seconds.
    const auto until = Parse({"until", "field", "Player", "PlayerAnimator1", "speed", "0.0057", "within", "9"});
    ASSERT_TRUE(until.query);
    EXPECT_STREQ(until.query->row->name, "field");
    EXPECT_EQ(ArgTexts(until.query->args), (Words{"Player", "PlayerAnimator1", "speed"}));
    // The wanted value stays text, exactly as written; numbers are only compared as numbers later,
    // by SameAnswer.
    EXPECT_EQ(until.value, "0.0057");
    EXPECT_DOUBLE_EQ(until.within, 9);
    EXPECT_DOUBLE_EQ(Parse({"until", "scene", "Menu"}).within, cmd::kDefaultWithinSeconds);
    EXPECT_EQ(ArgTexts(Parse({"print", "position", "Cycle 2"}).query->args), Words{"Cycle 2"});
    const auto store = Parse({"store", "set", "TotalCoins", "int", "-5"});
    EXPECT_EQ(ArgTexts(store.args), (Words{"set", "TotalCoins", "int", "-5"}));
    // A number argument carries both its text and its parsed value, and the sign belongs to the
    // word.
    EXPECT_DOUBLE_EQ(store.args[3].number, -5);
    // A choice is stored as its place in the table's list, so that list has to keep the order of
    // the Key enum.
    EXPECT_EQ(Parse({"key", "down"}).args[0].choice, static_cast<int>(eng::Key::Down));
}

// How `until` and `expect` read what follows the query, including the window's short forms.
TEST(Language, WantedValuesRelationsAndWaits) {
    // A bare number after the value is the window: "GamePlay 30" waits 30 seconds. The "active"
    // query takes only true or false, so "5" can't be its value; it becomes the window and the
    // value falls back to "true". A $ before a name means a kept answer, while "$$5" stands for
    // the text "$5" and a lone "$" or "=" for itself.
    const struct {
        Words words;
        cmd::Relation relation;
        const char* value;
        bool kept;
        double within;
    } cases[] = {
        {{"until", "scene", "GamePlay", "30"}, cmd::Relation::Equal, "GamePlay", false, 30},
        {{"until", "active", "Shop/ShopPanel", "5"}, cmd::Relation::Equal, "true", false, 5},
        {{"until", "active", "Shop/ShopPanel"}, cmd::Relation::Equal, "true", false, cmd::kDefaultWithinSeconds},
        {{"until", "active", "Panel", "false", "within", "2"}, cmd::Relation::Equal, "false", false, 2},
        {{"until", "store", "round", ">=", "3", "within", "60"}, cmd::Relation::GreaterOrEqual, "3", false, 60},
        {{"expect", "position", "Player", "$paused"}, cmd::Relation::Equal, "paused", true, cmd::kDefaultWithinSeconds},
        {{"expect", "position", "Player", "!=", "$paused"}, cmd::Relation::NotEqual, "paused", true, cmd::kDefaultWithinSeconds},
        {{"expect", "text", "Price", "$$5"}, cmd::Relation::Equal, "$5", false, cmd::kDefaultWithinSeconds},
        {{"expect", "text", "Price", "$"}, cmd::Relation::Equal, "$", false, cmd::kDefaultWithinSeconds},
        {{"expect", "text", "Sign", "="}, cmd::Relation::Equal, "=", false, cmd::kDefaultWithinSeconds},
        {{"expect", "interactable", "Round1", "$before"}, cmd::Relation::Equal, "before", true, cmd::kDefaultWithinSeconds},
        {{"expect", "log", "!=", "GameOver"}, cmd::Relation::NotEqual, "GameOver", false, cmd::kDefaultWithinSeconds},
    };
    for (const auto& c : cases) {
        // The words are joined for the trace, so a failed check shows which row it came from.
        std::string shown;
        for (const auto& w : c.words) shown += w + " ";
        SCOPED_TRACE(shown);
        const cmd::Command p = Parse(c.words);
        EXPECT_EQ(p.relation, c.relation);
        EXPECT_EQ(p.value, c.value);
        EXPECT_EQ(p.valueIsKept, c.kept);
        EXPECT_DOUBLE_EQ(p.within, c.within);
    }
    // For "keep" the value field holds the name the answer is stored under, and the query follows
    // it.
    const auto keep = Parse({"keep", "clock", "static", "BombDisposeTimer.activationTime"});
    EXPECT_EQ(keep.value, "clock");
    EXPECT_STREQ(keep.query->row->name, "static");
}

// Every line the checker refuses, with the line named; limits on counts and times are part of the language.
TEST(Language, MalformedLinesNameTheirLine) {
    // Several rows sit just past a limit: 2592001 frames is one more than allowed, 3000000000
    // doesn't fit a 32-bit int, whose largest value is 2147483647, and 1e39 is beyond a float's
    // 3.4e38. Others have a word missing, a word too many, or a word outside the list of choices.
    const Words bad[] = {
        {"frames", "1.5"}, {"frames", "-1"}, {"frames"}, {"frames", "1e30"}, {"frames", "2592001"}, {"wait", "soon"},
        {"wait", "1e30"}, {"wait", "86401"}, {"until", "scene", "Menu", "within", "1e30"}, {"until", "scene", "Menu", "1e30"},
        {"tapping", "-2"}, {"tapping", "31"}, {"key", "enter"}, {"tilt", "left"}, {"tilt", "1e39"},
        {"store", "set", "K", "int", "3000000000"}, {"store", "set", "K", "int", "1.5"}, {"store", "set", "K", "float", "1e39"},
        {"store", "set", "K", "double", "1"}, {"store", "get", "K", "int", "1"}, {"static", "get", "A.b", "1"},
        {"ads", "velto", "banner", "maybe"}, {"ads", "acme", "banner", "fill"}, {"ad", "watch"}, {"print"},
        {"print", "colour", "X"}, {"print", "text"}, {"print", "scene", "extra"}, {"expect", "scene"},
        {"expect", "active", "X", "maybe"}, {"until", "scene", "Menu", "within"}, {"until", "scene", "Menu", "after", "3"},
        {"expect", "log", "<", "3"}, {"keep", "$x", "scene"}, {"keep", "x"}, {"click", "a//b"}, {"screen", "0", "720"},
        {"seed", "-1"}, {"warp", "0"}, {"freeze", "maybe"}, {"text"}, {"jump"},
    };
    for (const auto& words : bad) {
        std::string shown;
        for (const auto& w : words) shown += w + " ";
        SCOPED_TRACE(shown);
        try {
            cmd::ParseCommand(words, 7);
            // Reached only when nothing was thrown. It records the failure and lets the remaining
            // rows run.
            ADD_FAILURE() << "accepted";
        } catch (const cmd::ScriptError& e) {
            EXPECT_EQ(e.line, 7);
        }
    }
}

TEST(Language, MessagesSayWhatIsWanted) {
    // Returns "accepted" when nothing is thrown, so a line that parses by mistake shows up as a
    // plain text mismatch.
    auto message = [](const Words& w) {
        try {
            cmd::ParseCommand(w, 1);
        } catch (const cmd::ScriptError& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    // A missing argument brings the usage line, while a bad one brings its name, what it may be
    // and the word that was given. Changing the wording or the order of the keys in the tables
    // changes these texts.
    EXPECT_EQ(message({"wait"}), "usage: wait S");
    EXPECT_EQ(message({"frames", "1e30"}), "N must be a whole number of frames from 0 to 2592000, got \"1e30\"");
    EXPECT_EQ(message({"store", "set", "K", "float", "1e39"}), "V must be a number a float holds (up to 3.4e38), got \"1e39\"");
    EXPECT_EQ(message({"frobnicate", "3"}), "unknown command \"frobnicate\"");
    EXPECT_EQ(message({"key", "enter"}), "KEY must be one of escape|space|left|right|up|down, got \"enter\"");
}

TEST(Language, ScriptsSkipBlankAndCommentLinesAndHaveASizeLimit) {
    const auto commands = cmd::ParseScript("# setup\n\nstore set tilt int 1\n  frames 2 # then\n");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_EQ(commands[1].line, 4);
    EXPECT_DOUBLE_EQ(commands[1].args[0].number, 2);
    try {
        // One bad line makes the whole script fail while parsing, even though the first line is
        // fine.
        cmd::ParseScript("frames 1\n\nfly\n");
        FAIL();
    } catch (const cmd::ScriptError& e) {
        EXPECT_EQ(e.line, 3);
    }
    // One byte over the limit, made of newlines only. Such a script holds no commands, so nothing
    // but its size can be the reason for the refusal.
    std::istringstream huge(std::string(cmd::kMaxScriptBytes + 1, '\n'));
    EXPECT_THROW(cmd::ReadScript(huge, "the script"), cmd::ScriptError);
    std::istringstream fits(std::string(1000, '\n'));
    EXPECT_EQ(cmd::ReadScript(fits, "the script").size(), 1000u);
    try {
        // Given a directory instead of a file, the reader must say so, not return an empty script
        // that would seem to pass.
        cmd::ReadScriptFile(CADENCE_TEST_DIR);
        FAIL();
    } catch (const cmd::ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("is a directory"), std::string::npos) << e.what();
    }
}

// The help is printed from the tables the parser reads: every verb and query has its line.
TEST(Language, HelpListsEveryVerbAndQuery) {
    const std::string help = cmd::LanguageHelp(true, true);
    // The newline and indent pin the name to the start of a help line, and the blank after it
    // demands the whole word, so the line for "ads" can't pass for "ad".
    for (const auto& v : cmd::Verbs()) EXPECT_NE(help.find("\n  " + std::string(v.name) + " "), std::string::npos) << v.name;
    for (const auto& q : cmd::Queries()) EXPECT_NE(help.find("\n  " + std::string(q.name)), std::string::npos) << q.name;
    // With the first flag off, the help must not mention screenshots at all.
    EXPECT_EQ(cmd::LanguageHelp(false, true).find("screenshot"), std::string::npos);
}

// The `ads` verb reads its choices in the order of the sandbox's enums; the names are the sandbox's own.
TEST(Language, AdChoicesFollowTheSandbox) {
    // The parser hands on only the position of the chosen word, which is then read as an enum
    // value. Reordering either side alone would make a script set another network or kind without
    // any error, so each position is checked against the sandbox's own parser.
    const cmd::VerbRow& ads = *cmd::FindVerb("ads");
    for (int n = 0; n < 5; ++n) EXPECT_EQ(eng::ParseAdNetwork(cmd::ChoiceWord(ads.args[0], n)), static_cast<eng::AdNetwork>(n));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(eng::ParseAdKind(cmd::ChoiceWord(ads.args[1], k)), static_cast<eng::AdKind>(k));
    // The verb's fill words are its own, such as "nofill" for None, so they are compared as
    // literals here.
    EXPECT_EQ(cmd::ChoiceWord(ads.args[2], static_cast<int>(eng::AdFill::None)), "nofill");
    EXPECT_EQ(cmd::ChoiceWord(ads.args[2], static_cast<int>(eng::AdFill::Ad)), "fill");
    EXPECT_EQ(cmd::ChoiceWord(ads.args[2], static_cast<int>(eng::AdFill::NotShowable)), "not-showable");
    EXPECT_EQ(cmd::ChoiceWord(ads.args[2], static_cast<int>(eng::AdFill::Empty)), "empty");
    const cmd::VerbRow& ad = *cmd::FindVerb("ad");
    EXPECT_EQ(cmd::ChoiceWord(ad.args[0], static_cast<int>(cmd::AdChoice::Click)), "click");
}

TEST(Language, NumbersAreWrittenInFull) {
    const struct {
        // The whole word must be a finite decimal number. A point may lack digits on one side, as
        // in ".5" and "5.", and "-0.25e+2" is -0.25 times 100, or -25. A leading plus, blanks,
        // hex, "inf", "nan" and a value too big for a double such as 1e999 give no number at all.
        const char* word;
        std::optional<double> value;
    } cases[] = {
        {"12", 12},          {"-0.25e+2", -25}, {".5", 0.5},          {"5.", 5},           {"1E3", 1000},
        {"+5", std::nullopt}, {" 5", std::nullopt}, {"5 ", std::nullopt}, {"0x10", std::nullopt},
        {"inf", std::nullopt}, {"nan", std::nullopt}, {"1e999", std::nullopt}, {"1e", std::nullopt},
        {".", std::nullopt},  {"-", std::nullopt},   {"", std::nullopt},   {"1,5", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(cmd::ReadNumber(c.word), c.value) << '"' << c.word << '"';
}

TEST(Values, NumbersCompareWithinAMillionth) {
    // Answers are compared word by word. 1 and 1.0000004 differ by 0.0000004 and are the same,
    // while 0.5 and 0.502 are not. Extra blanks between words don't matter, but the number of
    // words does, and a blank answer is not an empty one. Words that aren't numbers must match
    // exactly, case included, so "true" is never 1 and "null" never 0.
    const struct {
        const char* got;
        const char* wanted;
        bool same;
    } cases[] = {
        {"1", "1.0000004", true},       {"144.94637", "144.946371", true}, {"0.5", "0.502", false},
        {"45 0 4.35", "45 0 4.3500001", true}, {"45 0 4.35", "45 0", false}, {"Menu", "Menu", true},
        {"Menu", "menu", false},        {"", "", true},                    {"null", "0", false},
        {"true", "1", false},           {"45  0 ", "45 0", true},           {"45 0 1", "45 0", false},
        {"  ", "", false},              {"1 x", "1.0000001 x", true},       {"1 x", "1 y", false},
    };
    for (const auto& c : cases) EXPECT_EQ(cmd::SameAnswer(c.got, c.wanted), c.same) << c.got << " / " << c.wanted;
}

TEST(Values, FieldValuesPrintAsTheScriptWritesThem) {
    EXPECT_EQ(cmd::FormatJson(eng::Json(true)), "true");
    EXPECT_EQ(cmd::FormatJson(eng::Json(7)), "7");
    // A float 0.1 widened to double is about 0.100000001, yet it has to print the short form a
    // script would contain.
    EXPECT_EQ(cmd::FormatJson(eng::Json(0.1f)), "0.1");
    EXPECT_EQ(cmd::FormatJson(eng::Json(nullptr)), "null");
    EXPECT_EQ(cmd::FormatJson(eng::Json("Menu/Play")), "Menu/Play");
    // An array of numbers prints as words with blanks between them, the form in which SameAnswer
    // compares a position. An array holding anything else stays JSON.
    EXPECT_EQ(cmd::FormatJson(eng::Json::array({1.5f, 0, -2})), "1.5 0 -2");
    EXPECT_EQ(cmd::FormatJson(eng::Json::array({"a", nullptr})), "[\"a\",null]");
}

TEST(Values, ControlCharactersAreEscapedForTheTerminal) {
    EXPECT_EQ(cmd::EscapeControls("https://example.com/a?b=c"), "https://example.com/a?b=c");
    // Escape, newline and delete become \x and two hex digits, so a printed text can't steer the
    // terminal or break its line. The backslash is doubled, which keeps a real "\x0a" in the text
    // apart from an escaped newline.
    EXPECT_EQ(cmd::EscapeControls("a\x1b[2Jb\n\x7f\\"), "a\\x1b[2Jb\\x0a\\x7f\\\\");
}

}  // namespace
