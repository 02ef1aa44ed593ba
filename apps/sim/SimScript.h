#pragma once
// The simulator's script: one command a line, arguments separated by blanks, an argument holding blanks in
// double quotes, "#" to the end of the line a comment. Parsing checks every line before anything runs.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sim {

// A malformed script or bad flags: exit status 2. `line` is 0 for the flags.
struct ScriptError : std::runtime_error {
    int line;
    ScriptError(int l, const std::string& what) : std::runtime_error(what), line(l) {}
};

// Splits a line into words; throws ScriptError on an unclosed quote.
std::vector<std::string> SplitWords(const std::string& text, int line);

struct Query {
    std::string name;               // scene, active, text, interactable, enabled, field, position, store, ...
    std::vector<std::string> args;  // PATH, TYPE, NAME, KEY, Class.field, as the query takes them
};

struct Command {
    int line = 0;
    std::string name;               // frames, wait, until, tap, tapping, click, press, release, key, tilt, ...
    std::vector<std::string> args;  // the arguments after the name (for until/print/expect: none)
    std::optional<Query> query;     // until, print, expect
    std::string value;              // until, expect: the value wanted
    double number = 0;              // frames N, wait S, tapping R, tilt X, until ... within S (default 600)
};

// Checks that the words of a line form a command of the language and returns it.
Command ParseCommand(const std::vector<std::string>& words, int line);
// Every command of a script text; blank and comment lines are skipped.
std::vector<Command> ParseScript(const std::string& text);

// The number of words a query takes after its name, or -1 for an unknown query.
int QueryArity(const std::string& name);

}  // namespace sim
