/*
 * Calls the sim's script parser and its answer helpers as plain functions, with no engine or scene
 * behind them. A line is split into words, the words become a command with an optional query, and
 * a whole script becomes a list of commands. The caller passes the line number to the two lower
 * steps, while ParseScript counts it itself, and a ScriptError carries it out. The last two tests
 * cover the other end: turning a JSON value into text and comparing it with the text a script
 * wants.
 */
#include <gtest/gtest.h>

#include "apps/sim/SimQueries.h"
#include "apps/sim/SimScript.h"

namespace {

using Words = std::vector<std::string>;

TEST(SimScript, WordsQuotesAndComments) {
    EXPECT_EQ(sim::SplitWords("click \"Quater Final\"  # the round", 1), (Words{"click", "Quater Final"}));
    // The # ends the word it touches, so this line gives 0/1 and drops the rest.
    EXPECT_EQ(sim::SplitWords("expect text Lapcounter 0/1#no blank before the comment", 1),
              (Words{"expect", "text", "Lapcounter", "0/1"}));
    // Empty quotes still make a word; without it the script could not expect an empty answer.
    EXPECT_EQ(sim::SplitWords("expect banner \"\"", 1), (Words{"expect", "banner", ""}));
    EXPECT_EQ(sim::SplitWords("\t  # only a comment", 1), Words{});
    EXPECT_THROW(sim::SplitWords("click \"Quater Final", 4), sim::ScriptError);
}

TEST(SimScript, CommandsAndTheirQueries) {
    // The query takes only the words it needs, here three after its name; the next one is the
    // awaited value, and "within" fills number.
    const auto until = sim::ParseCommand({"until", "field", "Player", "PlayerAnimator1", "speed", "0.0057", "within", "9"}, 3);
    ASSERT_TRUE(until.query);
    EXPECT_EQ(until.query->name, "field");
    EXPECT_EQ(until.query->args, (Words{"Player", "PlayerAnimator1", "speed"}));
    EXPECT_EQ(until.value, "0.0057");
    EXPECT_DOUBLE_EQ(until.number, 9);
    EXPECT_DOUBLE_EQ(sim::ParseCommand({"until", "scene", "Menu"}, 1).number, 600);
    const auto print = sim::ParseCommand({"print", "position", "Cycle 2"}, 1);
    EXPECT_EQ(print.query->args, Words{"Cycle 2"});
    // The value stays text in args, yet its range is checked while parsing: 3000000000 is refused
    // below, being above 2147483647.
    EXPECT_EQ(sim::ParseCommand({"store", "set", "TotalCoins", "int", "-5"}, 1).args,
              (Words{"TotalCoins", "int", "-5"}));
    EXPECT_EQ(sim::ParseCommand({"press", "GamePlayPanel/Swap"}, 1).args, Words{"GamePlayPanel/Swap"});
    EXPECT_EQ(sim::ParseCommand({"release", "Swap"}, 1).name, "release");
}

TEST(SimScript, MalformedLinesNameTheirLine) {
    const Words bad[] = {
        {"frames", "1.5"}, {"frames", "-1"}, {"frames"}, {"wait", "soon"}, {"tapping", "-2"}, {"key", "space"},
        {"store", "set", "K", "int", "3000000000"}, {"store", "set", "K", "double", "1"}, {"store", "get", "K", "int", "1"},
        {"static", "get", "A.b", "1"}, {"ads", "velto", "banner", "maybe"}, {"ad", "watch"}, {"print"},
        {"print", "colour", "X"}, {"print", "text"}, {"print", "scene", "extra"}, {"expect", "scene"},
        {"until", "scene", "Menu", "within"}, {"until", "scene", "Menu", "after", "3"}, {"jump"}, {"tilt", "left"},
        {"press"}, {"release"}, {"press", "Swap", "Pause"},
    };
    for (const auto& words : bad) {
        SCOPED_TRACE(words[0]);
        try {
            sim::ParseCommand(words, 7);
            // Does not return, so the remaining entries are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const sim::ScriptError& e) {
            EXPECT_EQ(e.line, 7);
        }
    }
}

TEST(SimScript, ScriptsSkipBlankAndCommentLines) {
    const auto commands = sim::ParseScript("# setup\n\nstore set tilt int 1\n  frames 2 # then\n");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_EQ(commands[1].line, 4);
    EXPECT_DOUBLE_EQ(commands[1].number, 2);
    try {
        sim::ParseScript("frames 1\n\nfly\n");
        FAIL();
    } catch (const sim::ScriptError& e) {
        EXPECT_EQ(e.line, 3);
    }
}

TEST(SimAnswers, NumbersCompareWithinAMillionth) {
    // Lists compare number by number and need equal lengths; words compare exactly, case included.
    const struct {
        const char* got;
        const char* wanted;
        bool same;
    } cases[] = {
        {"1", "1.0000004", true},       {"144.94637", "144.946371", true}, {"0.5", "0.502", false},
        {"45 0 4.35", "45 0 4.3500001", true}, {"45 0 4.35", "45 0", false}, {"Menu", "Menu", true},
        {"Menu", "menu", false},        {"", "", true},                    {"null", "0", false},
        {"true", "1", false},
    };
    for (const auto& c : cases) EXPECT_EQ(sim::SameAnswer(c.got, c.wanted), c.same) << c.got << " / " << c.wanted;
}

TEST(SimAnswers, FieldValuesPrintAsTheScriptWritesThem) {
    EXPECT_EQ(sim::FormatJson(eng::Json(true)), "true");
    EXPECT_EQ(sim::FormatJson(eng::Json(7)), "7");
    // Widened to double, 0.1f is 0.10000000149011612; the text must be the short form.
    EXPECT_EQ(sim::FormatJson(eng::Json(0.1f)), "0.1");
    EXPECT_EQ(sim::FormatJson(eng::Json(nullptr)), "null");
    EXPECT_EQ(sim::FormatJson(eng::Json("Menu/Play")), "Menu/Play");
    // An array of numbers becomes words parted by blanks, the form compared above; one holding
    // other values stays JSON.
    EXPECT_EQ(sim::FormatJson(eng::Json::array({1.5f, 0, -2})), "1.5 0 -2");
    EXPECT_EQ(sim::FormatJson(eng::Json::array({"a", nullptr})), "[\"a\",null]");
}

}  // namespace
