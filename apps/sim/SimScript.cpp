/*
 * Turns script text into a list of checked commands. ParseScript counts lines, has SplitWords cut
 * each into words and passes non-empty results to ParseCommand, which picks a branch by the first
 * word, checks the rest and fills a Command. For print, expect and until it calls ReadQuery, which
 * learns from QueryArity, and so from the kQueries table, how many words belong to the query. A
 * rejected line throws ScriptError with its number, so the caller gets the whole list or nothing.
 */
#include "apps/sim/SimScript.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace sim {

namespace {

struct QueryShape {
    const char* name;
    int arity;
};

// The queries and the words each takes after its name.
const QueryShape kQueries[] = {
    {"scene", 0},   {"active", 1},    {"text", 1},  {"interactable", 1}, {"enabled", 2},
    {"field", 3},   {"position", 1},  {"store", 1}, {"static", 1},       {"timescale", 0},
    {"ad", 0},      {"banner", 0},    {"gui", 0},   {"log", 0},
};

// The number must fill the whole word, so "1.5s" fails, and so does "+1", since from_chars takes
// no leading plus. The isfinite test turns away "inf" and "nan", which from_chars would accept.
double Number(const std::string& word, int line, const std::string& what, bool nonNegative) {
    double v = 0;
    const char* end = word.data() + word.size();
    auto r = std::from_chars(word.data(), end, v);
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v))
        throw ScriptError(line, what + " must be a number, got \"" + word + "\"");
    if (nonNegative && v < 0) throw ScriptError(line, what + " must not be negative, got \"" + word + "\"");
    return v;
}

// n counts the command name too: "wait S" needs 2.
void Count(const std::vector<std::string>& words, std::size_t n, int line, const std::string& usage) {
    if (words.size() != n) throw ScriptError(line, "usage: " + usage);
}

// Reads a query starting at words[at]; returns the index after it.
std::size_t ReadQuery(const std::vector<std::string>& words, std::size_t at, int line, Query& q) {
    if (at >= words.size()) throw ScriptError(line, "\"" + words[0] + "\" needs a query");
    q.name = words[at];
    const int arity = QueryArity(q.name);
    if (arity < 0) throw ScriptError(line, "unknown query \"" + q.name + "\"");
    // Must come before the copy below, which would otherwise read past the end of words. "print
    // field A B" has 4 words, but 1 + 1 + 3 = 5 are needed, so it throws.
    if (at + 1 + static_cast<std::size_t>(arity) > words.size())
        throw ScriptError(line, "query \"" + q.name + "\" takes " + std::to_string(arity) + " argument(s)");
    q.args.assign(words.begin() + static_cast<long>(at) + 1, words.begin() + static_cast<long>(at) + 1 + arity);
    // For "expect enabled P T true" this is 1 + 1 + 2 = 4, the index of "true".
    return at + 1 + static_cast<std::size_t>(arity);
}

}  // namespace

int QueryArity(const std::string& name) {
    for (const auto& q : kQueries)
        if (name == q.name) return q.arity;
    return -1;
}

std::vector<std::string> SplitWords(const std::string& text, int line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // There are no escapes: the next quote closes the word. A pair of quotes with nothing
            // between gives an empty word, which still counts as an argument.
            const std::size_t close = text.find('"', i + 1);
            if (close == std::string::npos) throw ScriptError(line, "unclosed quote");
            words.push_back(text.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            // A quote or "#" also ends a bare word, so tap#x yields just tap. The character at i
            // is no delimiter here, so end moves at least one step and the outer loop advances.
            std::size_t end = i;
            while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r' &&
                   text[end] != '#' && text[end] != '"')
                ++end;
            words.push_back(text.substr(i, end - i));
            i = end;
        }
    }
    return words;
}

Command ParseCommand(const std::vector<std::string>& w, int line) {
    Command c;
    c.line = line;
    // Throws std::out_of_range on an empty list; ParseScript never passes one.
    c.name = w.at(0);
    const std::string& n = c.name;
    if (n == "frames") {
        Count(w, 2, line, "frames N");
        c.number = Number(w[1], line, "N", true);
        // Compares values, not spelling: "3.0" and "1e3" pass, "2.5" does not.
        if (c.number != std::floor(c.number)) throw ScriptError(line, "N must be a whole number");
    } else if (n == "wait") {
        Count(w, 2, line, "wait S");
        c.number = Number(w[1], line, "S", true);
    } else if (n == "tap") {
        Count(w, 1, line, "tap");
    } else if (n == "tapping") {
        Count(w, 2, line, "tapping R");
        c.number = Number(w[1], line, "R", true);
    } else if (n == "click" || n == "press" || n == "release") {
        Count(w, 2, line, n + " PATH");
        c.args = {w[1]};
    } else if (n == "key") {
        Count(w, 2, line, "key escape");
        if (w[1] != "escape") throw ScriptError(line, "the only key is \"escape\", got \"" + w[1] + "\"");
    } else if (n == "tilt") {
        Count(w, 2, line, "tilt X");
        c.number = Number(w[1], line, "X", false);
    } else if (n == "store") {
        Count(w, 5, line, "store set KEY int|float V");
        if (w[1] != "set" || (w[3] != "int" && w[3] != "float")) throw ScriptError(line, "usage: store set KEY int|float V");
        if (w[3] == "int") {
            long long v = 0;
            // Parsed as long long so that 2147483648 is read in full and then fails the range
            // check.
            auto r = std::from_chars(w[4].data(), w[4].data() + w[4].size(), v);
            if (r.ec != std::errc() || r.ptr != w[4].data() + w[4].size() || v < INT32_MIN || v > INT32_MAX)
                throw ScriptError(line, "V must be a 32-bit integer, got \"" + w[4] + "\"");
        } else {
            // Called only for its check; the value stays as text in args.
            Number(w[4], line, "V", false);
        }
        c.args = {w[2], w[3], w[4]};
    } else if (n == "static") {
        Count(w, 4, line, "static set Class.field V");
        if (w[1] != "set") throw ScriptError(line, "usage: static set Class.field V");
        c.args = {w[2], w[3]};
    } else if (n == "ads") {
        Count(w, 4, line, "ads NETWORK KIND fill|nofill");
        if (w[3] != "fill" && w[3] != "nofill") throw ScriptError(line, "usage: ads NETWORK KIND fill|nofill");
        c.args = {w[1], w[2], w[3]};
    } else if (n == "ad") {
        Count(w, 2, line, "ad close|finish|skip");
        if (w[1] != "close" && w[1] != "finish" && w[1] != "skip") throw ScriptError(line, "usage: ad close|finish|skip");
        c.args = {w[1]};
    } else if (n == "print") {
        Query q;
        // The query must use up the line, so a surplus word is an error.
        if (ReadQuery(w, 1, line, q) != w.size()) throw ScriptError(line, "usage: print QUERY");
        c.query = q;
    } else if (n == "expect") {
        Query q;
        const std::size_t at = ReadQuery(w, 1, line, q);
        // Exactly one word may follow the query, so a value with blanks needs quotes.
        if (at + 1 != w.size()) throw ScriptError(line, "usage: expect QUERY VALUE");
        c.query = q;
        c.value = w[at];
    } else if (n == "until") {
        Query q;
        const std::size_t at = ReadQuery(w, 1, line, q);
        if (at >= w.size()) throw ScriptError(line, "usage: until QUERY VALUE [within S]");
        c.query = q;
        c.value = w[at];
        c.number = 600;
        if (at + 1 < w.size()) {
            // The three words are the value, "within" and S. In "until scene Menu within 5" at is
            // 2, and 2 + 3 matches the 5 words.
            if (at + 3 != w.size() || w[at + 1] != "within") throw ScriptError(line, "usage: until QUERY VALUE [within S]");
            c.number = Number(w[at + 2], line, "S", true);
        }
    } else {
        throw ScriptError(line, "unknown command \"" + n + "\"");
    }
    return c;
}

std::vector<Command> ParseScript(const std::string& text) {
    std::vector<Command> commands;
    std::istringstream in(text);
    std::string lineText;
    int line = 0;
    while (std::getline(in, lineText)) {
        // Counted before empty lines are dropped, so error numbers match the text.
        ++line;
        const auto words = SplitWords(lineText, line);
        if (!words.empty()) commands.push_back(ParseCommand(words, line));
    }
    return commands;
}

}  // namespace sim
