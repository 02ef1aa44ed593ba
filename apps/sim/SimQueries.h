#pragma once
// The answers to the simulator's queries, as text: booleans true/false, floats in their shortest exact form,
// an absent string null, vectors "x y z".
#include <string>
#include <vector>

#include "apps/game/GameSetup.h"
#include "apps/sim/SimDriver.h"
#include "apps/sim/SimScript.h"

namespace sim {

struct Answer {
    bool ok = true;                  // false: the query could not be answered; `text` says why
    std::string text;
    std::vector<std::string> lines;  // the `log` query: the lines since the previous one
};

class Answers {
public:
    Answers(cadence::GameSetup& game, SimDriver& driver) : game_(game), driver_(driver) {}

    // Throws ScriptError for a component type or field the game does not have.
    void Check(const Query& q, int line) const;
    // `value` is the wanted value; only `log` reads it (true if a line since the last log query equals it).
    Answer Ask(const Query& q, const std::string& value);
    void NoteLogLine(const std::string& line);

private:
    Answer Object(const std::string& path, eng::SceneObject*& out);
    cadence::GameSetup& game_;
    SimDriver& driver_;
    std::vector<std::string> logSince_;
};

// Equal as the simulator compares: word by word, numbers within 1e-6.
bool SameAnswer(const std::string& got, const std::string& wanted);
std::string JoinLines(const std::vector<std::string>& lines);
// A JSON value of a field as the simulator prints it.
std::string FormatJson(const eng::Json& v);

}  // namespace sim
