#pragma once
// The one language every driver speaks to the game: `cadence sim` scripts, the window's --automation channel, the
// browser build's test hook and recorded sessions. A line is a command and its arguments, words separated by
// blanks, a word holding blanks in double quotes, "#" to the end of the line a comment. Parsing turns a line into
// a typed Command by the tables of Session.h (verbs and queries: name, arguments, handler, help), so the parser,
// the help and the handlers cannot drift apart.
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Time.h"

namespace cmd {

// The game's fixed clock: logic frames per second of game time.
constexpr int kFramesPerSecond = eng::Time::kTicksPerSecond / eng::Time::kFrameTicks;
// The longest run one command may ask for: a day of game time.
constexpr double kMaxSeconds = 86400;
constexpr long kMaxFrames = static_cast<long>(kMaxSeconds) * kFramesPerSecond;
// A frame holds one press, so tapping tops out at the frame rate.
constexpr double kMaxTapRate = kFramesPerSecond;
// How long `until` waits when the line does not say.
constexpr double kDefaultWithinSeconds = 600;
// A script larger than this is refused before it is read to its end (an hour of recorded play is about 1 MB).
constexpr std::size_t kMaxScriptBytes = 4u << 20;

// A malformed line (exit status 2: nothing runs). `line` is 0 when no script line is at fault.
struct ScriptError : std::runtime_error {
    int line;
    ScriptError(int l, const std::string& what) : std::runtime_error(what), line(l) {}
};

// What a driver must be able to do for a verb or query beyond running the game.
enum class Needs { Game, Screen, Sound, Headless };

class Session;
struct Query;
struct Answer;
struct Command;

// One argument as written and as read.
struct Arg {
    std::string text;
    double number = 0;  // numeric kinds
    int choice = -1;    // Choice: the index of the word among the choices
};

enum class ArgKind {
    Count,    // a whole number of frames, 0 to kMaxFrames
    Seconds,  // game seconds, 0 to kMaxSeconds
    Rate,     // taps a second, 0 to kMaxTapRate
    Real,     // any number a float holds
    Int32,    // a 32-bit integer
    Pixels,   // 1 to 16384
    Factor,   // 1 to 1000
    Seed,     // a whole number, 0 to 2^64-1
    Word,     // any word
    Path,     // an object path: names joined by "/"
    Choice,   // one of the words in `choices`, "a|b|c"
    Literal,  // exactly the word `name`
    Typed,    // a number of the type the argument before it names: int (32-bit) or float
};

struct ArgSpec {
    ArgKind kind;
    const char* name;               // as the help shows it: "N", "PATH", "set"
    const char* choices = nullptr;  // Choice
};

// The words a verb takes after its name: a fixed list, or a query with what goes around it.
enum class Grammar {
    Args,    // the listed arguments, exactly
    Print,   // QUERY
    Expect,  // QUERY [RELATION] VALUE
    Until,   // QUERY [RELATION] VALUE [within S]
    Keep,    // NAME QUERY
};

// What a verb does to the game: runs its time, gives it input, sets it up (without running it: such lines may
// come before `seed`), or only asks.
enum class VerbKind { Time, Input, Setting, Question };

struct VerbRow {
    const char* name;
    std::vector<ArgSpec> args;
    Grammar grammar = Grammar::Args;
    void (Session::*run)(const Command&) = nullptr;
    VerbKind kind = VerbKind::Input;
    const char* help = "";
    Needs needs = Needs::Game;
};

struct QueryRow {
    const char* name;
    std::vector<ArgSpec> args;
    Answer (Session::*answer)(const Query&) = nullptr;
    const char* help = "";
    Needs needs = Needs::Game;
    bool boolean = false;             // answers true or false; `until` and `expect` may leave the value out (true)
    const char* reply = nullptr;      // the first word of its reply on a line of its own (default: its name)
    bool inLines = false;             // answers in lines (print writes them; on a line of its own, then "end")
};

struct Query {
    const QueryRow* row = nullptr;
    std::vector<Arg> args;
};

enum class Relation { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

struct Command {
    int line = 0;
    const VerbRow* verb = nullptr;  // nullptr: a query on a line of its own, answered with its name
    std::vector<Arg> args;          // Grammar::Args
    std::optional<Query> query;
    Relation relation = Relation::Equal;
    std::string value;              // expect/until: the value wanted; keep: the name it is kept under
    bool valueIsKept = false;       // the value was written $NAME: the answer kept under NAME
    double within = kDefaultWithinSeconds;
};

// The verbs and queries, in the order the help lists them.
const std::vector<VerbRow>& Verbs();
const std::vector<QueryRow>& Queries();
const VerbRow* FindVerb(std::string_view name);
const QueryRow* FindQuery(std::string_view name);

// Splits a line into words; throws ScriptError on an unclosed quote.
std::vector<std::string> SplitWords(std::string_view text, int line);
// Checks that the words form a line of the language and reads them; throws ScriptError naming `line`.
Command ParseCommand(const std::vector<std::string>& words, int line);
// One line; nullopt for a blank or comment line.
std::optional<Command> ParseLine(std::string_view text, int line);
// Every command of a script; blank and comment lines are skipped. Throws ScriptError for the first bad line.
std::vector<Command> ParseScript(std::string_view text);

// A script's text, at most kMaxScriptBytes (an endless input is refused once past it); throws ScriptError
// (line 0) naming `name`. The file form also refuses a directory and says when the file cannot be read.
std::string ReadScript(std::istream& in, const std::string& name);
std::string ReadScriptFile(const std::string& path);

// A number written in full (no trailing characters), finite; nullopt otherwise.
std::optional<double> ReadNumber(std::string_view word);
// The index-th word of a Choice argument's "a|b|c".
std::string ChoiceWord(const ArgSpec& spec, int index);
// How a relation is written ("=", "!=", ...).
const char* RelationName(Relation r);

// The language as the help prints it: every verb and query with its arguments and what it does; those that need
// a screen or sound only with `screen`, those only a driver without one runs only with `headless`.
std::string LanguageHelp(bool screen, bool headless);

}  // namespace cmd
