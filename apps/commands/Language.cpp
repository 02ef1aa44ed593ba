/*
 * Turns script text into typed Commands, and prints the help from the same verb and query tables.
 * ReadScript and ReadScriptFile bound and load the text, ParseScript cuts it into lines,
 * SplitWords cuts a line into words, and ParseCommand picks a verb or query and reads its
 * arguments. Parsing runs no handler: bad input throws ScriptError, so a script with one bad line
 * yields no commands. A finished Command points at its table rows instead of copying them.
 */
#include "apps/commands/Language.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>

#include "apps/commands/Session.h"
#include "apps/commands/Values.h"
#include "platform/scene/ObjectPath.h"

namespace cmd {

namespace {

struct RelationRow {
    const char* word;
    Relation relation;
};
// The parser, RelationName and the help's list of relations read this one table, so a relation
// added here reaches them together. Words are compared whole, so "<" standing before "<=" does not
// shadow it.
constexpr RelationRow kRelations[] = {{"=", Relation::Equal},      {"!=", Relation::NotEqual},
                                      {"<", Relation::Less},       {"<=", Relation::LessOrEqual},
                                      {">", Relation::Greater},    {">=", Relation::GreaterOrEqual}};

const RelationRow* FindRelation(std::string_view word) {
    for (const auto& r : kRelations)
        if (word == r.word) return &r;
    return nullptr;
}

// The index of `word` among "a|b|c", or -1.
int ChoiceIndex(std::string_view choices, std::string_view word) {
    // For "b" in "a|b|c" the first piece is "a", which differs, so from becomes 2 and index 1; the
    // next piece matches and 1 is returned. Whole pieces are compared, so part of a choice does
    // not match. The last piece has no bar after it and runs to the end.
    int index = 0;
    std::size_t from = 0;
    for (;;) {
        const std::size_t bar = choices.find('|', from);
        if (choices.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from) == word) return index;
        if (bar == std::string_view::npos) return -1;
        from = bar + 1;
        ++index;
    }
}

// A Choice argument shows its words, such as "a|b|c"; the others show their name, which for a
// Literal is the very word to type.
std::string Usage(const ArgSpec& a) { return a.choices ? a.choices : a.name; }

// The same text serves the help and the "usage:" errors. The shapes spelled out here must agree
// with what ParseCommand accepts for that grammar.
std::string VerbUsage(const VerbRow& v) {
    std::string s = v.name;
    switch (v.grammar) {
        case Grammar::Args:
            for (const auto& a : v.args) s += " " + Usage(a);
            break;
        case Grammar::Print: s += " QUERY"; break;
        case Grammar::Expect: s += " QUERY [RELATION] VALUE"; break;
        case Grammar::Until: s += " QUERY [RELATION] VALUE [within S]"; break;
        case Grammar::Keep: s += " NAME QUERY"; break;
    }
    return s;
}

std::string QueryUsage(const QueryRow& q) {
    std::string s = q.name;
    for (const auto& a : q.args) s += " " + Usage(a);
    return s;
}

// Tests the value, not the spelling, so "60.0" and "6e1" both pass as the whole number 60. Both
// ends of the range are allowed.
bool WholeInRange(double v, double lo, double hi) { return v == std::floor(v) && v >= lo && v <= hi; }

// Reads one argument by its kind; throws naming the argument and what it must be.
Arg ReadArg(const ArgSpec& spec, const std::string& word, int line) {
    // The word is kept as written beside its reading, because the word and path kinds return with
    // `text` alone filled in.
    Arg a{word, 0, -1};
    auto bad = [&](const std::string& what) -> ScriptError {
        return ScriptError(line, std::string(spec.name) + " must be " + what + ", got " + Quoted(word));
    };
    // Read once for whatever kind follows; for a word or a path an empty result is no error. The
    // numeric cases test it before they look at the value.
    const std::optional<double> n = ReadNumber(word);
    switch (spec.kind) {
        case ArgKind::Count:
            if (!n || !WholeInRange(*n, 0, static_cast<double>(kMaxFrames)))
                throw bad("a whole number of frames from 0 to " + std::to_string(kMaxFrames));
            break;
        case ArgKind::Seconds:
            if (!n || *n < 0 || *n > kMaxSeconds)
                throw bad("a number of seconds from 0 to " + std::to_string(static_cast<long>(kMaxSeconds)));
            break;
        case ArgKind::Rate:
            if (!n || *n < 0 || *n > kMaxTapRate)
                throw bad("a rate from 0 to " + std::to_string(static_cast<int>(kMaxTapRate)) + " taps a second");
            break;
        case ArgKind::Real:
            // ReadNumber accepts what a double holds, so 1e300 gets this far and must be stopped
            // here before it is narrowed to a float.
            if (!n || std::fabs(*n) > std::numeric_limits<float>::max()) throw bad("a number a float holds (up to 3.4e38)");
            break;
        case ArgKind::Int32:
            if (!n || !WholeInRange(*n, INT32_MIN, INT32_MAX)) throw bad("a 32-bit integer");
            break;
        case ArgKind::Pixels:
            if (!n || !WholeInRange(*n, 1, 16384)) throw bad("a whole number from 1 to 16384");
            break;
        case ArgKind::Factor:
            if (!n || !WholeInRange(*n, 1, 1000)) throw bad("a whole number from 1 to 1000");
            break;
        case ArgKind::Seed: {
            uint64_t v = 0;
            // A seed uses all 64 bits, more than a double holds exactly, so it is checked as an
            // integer. Above 2^53 `number` is rounded (9007199254740993 becomes 9007199254740992),
            // and `text` alone keeps every digit.
            const auto r = std::from_chars(word.data(), word.data() + word.size(), v);
            // The end pointer must reach the end of the word: "1e3" stops after the 1 and is
            // refused. A minus sign is refused too, as from_chars takes none for an unsigned type.
            if (word.empty() || r.ec != std::errc() || r.ptr != word.data() + word.size()) throw bad("a whole number");
            a.number = static_cast<double>(v);
            return a;
        }
        case ArgKind::Word: return a;
        case ArgKind::Path:
            if (eng::SplitObjectPath(word).empty()) throw bad("object names joined by \"/\"");
            return a;
        case ArgKind::Choice:
            a.choice = ChoiceIndex(spec.choices, word);
            if (a.choice < 0)
                throw ScriptError(line, std::string(spec.name) + " must be one of " + spec.choices + ", got " + Quoted(word));
            return a;
        case ArgKind::Literal: return a;  // checked with the verb's usage
        case ArgKind::Typed: return a;    // read by the verb's loop
    }
    // Reached from the numeric kinds alone, each of which has thrown already if there was no
    // number.
    a.number = *n;
    return a;
}

// Reads a query starting at words[at]; returns the index after it.
std::size_t ReadQuery(const std::vector<std::string>& w, std::size_t at, int line, Query& q) {
    if (at >= w.size()) throw ScriptError(line, Quoted(w[0]) + " needs a query");
    q.row = FindQuery(w[at]);
    if (!q.row) throw ScriptError(line, "unknown query " + Quoted(w[at]));
    const std::size_t arity = q.row->args.size();
    // Checked before the arguments are read, so the indexing below stays inside the line. A query
    // with two arguments at index 1 needs four words and returns 4; words beyond that are left for
    // the caller to read or refuse.
    if (at + 1 + arity > w.size())
        throw ScriptError(line, "query " + Quoted(q.row->name) + " takes " + std::to_string(arity) +
                                    " argument(s): " + QueryUsage(*q.row));
    for (std::size_t i = 0; i < arity; ++i) q.args.push_back(ReadArg(q.row->args[i], w[at + 1 + i], line));
    return at + 1 + arity;
}

// [RELATION] VALUE after a query: a boolean query may leave the value out (true). Returns the index after it.
std::size_t ReadWanted(const std::vector<std::string>& w, std::size_t at, int line, Command& c, const std::string& usage) {
    const bool boolean = c.query->row->boolean;
    // A relation counts as one only when another word follows it. In `expect QUERY =` the "=" is
    // the last word, so for a query that is not boolean it becomes the value to compare with.
    if (at + 1 < w.size())
        if (const RelationRow* r = FindRelation(w[at])) {
            c.relation = r->relation;
            ++at;
        }
    // Tells a boolean query's value from the words after it. In `until QUERY within 5` the word
    // "within" is no such value, so the value becomes "true", `at` stays put and the caller reads
    // the time limit.
    const bool isValue = at < w.size() && (w[at] == "true" || w[at] == "false" || w[at].rfind('$', 0) == 0);
    if (at >= w.size() || (boolean && !isValue && c.relation == Relation::Equal)) {
        if (!boolean) throw ScriptError(line, "usage: " + usage);
        c.value = "true";
    } else {
        // Taken as it stands for a query that is not boolean, and after a relation other than "="
        // for one that is. `= maybe` on a boolean query does not get here: "maybe" is left over,
        // and the caller refuses the line.
        c.value = w[at++];
    }
    // `$gold` becomes the name "gold" with valueIsKept set, while a lone "$" is too short to name
    // anything and stays plain text.
    if (c.value.size() > 1 && c.value[0] == '$') {
        if (c.value[1] == '$') {
            c.value.erase(0, 1);  // "$$5" is the text "$5"
        } else {
            c.value.erase(0, 1);
            c.valueIsKept = true;
        }
    }
    // Order has no meaning for an answer made of lines, so the mistake is reported while parsing
    // and not after part of the script has run.
    const bool ordered = c.relation != Relation::Equal && c.relation != Relation::NotEqual;
    if (c.query->row->inLines && ordered)
        throw ScriptError(line, "the " + std::string(c.query->row->name) + " query compares with = or != only");
    return at;
}

}  // namespace

// FindVerb and FindQuery hand out addresses of rows and Commands keep them, so these vectors must
// stay in place, unchanged, for as long as a Command is in use.
const std::vector<VerbRow>& Verbs() { return Session::VerbTable(); }
const std::vector<QueryRow>& Queries() { return Session::QueryTable(); }

const VerbRow* FindVerb(std::string_view name) {
    for (const auto& v : Verbs())
        if (name == v.name) return &v;
    return nullptr;
}

const QueryRow* FindQuery(std::string_view name) {
    for (const auto& q : Queries())
        if (name == q.name) return &q;
    return nullptr;
}

// The reverse of ChoiceIndex. For index 2 of "a|b|c" it drops "a|", then "b|", and returns "c";
// index 3 finds no further bar and returns an empty string, as does an argument without choices.
std::string ChoiceWord(const ArgSpec& spec, int index) {
    std::string_view all = spec.choices ? spec.choices : "";
    for (int i = 0; i < index; ++i) {
        const std::size_t bar = all.find('|');
        if (bar == std::string_view::npos) return "";
        all.remove_prefix(bar + 1);
    }
    return std::string(all.substr(0, all.find('|')));
}

const char* RelationName(Relation r) {
    for (const auto& row : kRelations)
        if (row.relation == r) return row.word;
    return "=";
}

// [-]digits[.digits][e[+|-]digits], at least one digit before the exponent: what a script may write.
static bool IsDecimal(std::string_view w) {
    std::size_t i = 0, digits = 0;
    // Moves i past a run of digits and returns how many there were, so the callers can tell an
    // empty run from a full one.
    auto run = [&] {
        std::size_t n = 0;
        while (i < w.size() && w[i] >= '0' && w[i] <= '9') ++i, ++n;
        return n;
    };
    if (i < w.size() && w[i] == '-') ++i;
    digits += run();
    if (i < w.size() && w[i] == '.') {
        ++i;
        digits += run();
    }
    // Digits on both sides of the point are added up, so "5." and ".5" pass while "-" and "."
    // fail.
    if (digits == 0) return false;
    if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
        ++i;
        if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
        // An "e" promises an exponent, so "1e" and "1e+" are refused here.
        if (run() == 0) return false;
    }
    // Anything left over refuses the word: "5s" stops at index 1 of 2.
    return i == w.size();
}

std::optional<double> ReadNumber(std::string_view word) {
    // strtod after a check of the form, since not every standard library the game builds with reads floating
    // point with from_chars; the programs never change the C locale, so the decimal point is ".".
    if (!IsDecimal(word)) return std::nullopt;
    // strtod needs a terminating zero, which a string_view does not promise, so the word is copied
    // first.
    const std::string text(word);
    // strtod sets errno on a range error but does not clear it on success, so a value left by an
    // earlier call would make a good number look out of range.
    errno = 0;
    const double v = std::strtod(text.c_str(), nullptr);
    if (errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::vector<std::string> SplitWords(std::string_view text, int line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    // ParseScript cuts at '\n' alone, so a script with Windows line ends leaves '\r' at the end of
    // each line; counting it as blank keeps it out of the last word.
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < text.size()) {
        const char c = text[i];
        if (blank(c)) {
            ++i;
        } else if (c == '#') {
            // A comment needs no blank before it: `a#b` gives the one word "a". Inside quotes a
            // "#" is ordinary text, because the quoted branch jumps to its closing quote.
            break;
        } else if (c == '"') {
            const std::size_t close = text.find('"', i + 1);
            if (close == std::string_view::npos) throw ScriptError(line, "unclosed quote");
            // There is no escape, so a quoted word cannot hold a quote itself. `""` gives an empty
            // word, which is why later checks must allow for one.
            words.emplace_back(text.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            // The first character is already known to be none of the stoppers, so the word has at
            // least one letter and the outer loop moves on. A quote also ends it: `a"b c"` is two
            // words, "a" and "b c".
            std::size_t end = i;
            while (end < text.size() && !blank(text[end]) && text[end] != '#' && text[end] != '"') ++end;
            words.emplace_back(text.substr(i, end - i));
            i = end;
        }
    }
    return words;
}

Command ParseCommand(const std::vector<std::string>& w, int line) {
    Command c;
    c.line = line;
    // The list must hold at least one word; at() throws std::out_of_range otherwise. ParseLine
    // returns before this for a blank line.
    const std::string& name = w.at(0);
    const VerbRow* verb = FindVerb(name);
    // Both tables are searched because a word may be in each. With a verb of three arguments and a
    // query of one, two words in all mean the query and four the verb; three fit neither, so the
    // verb stays and its usage is reported. If both fit, the verb wins.
    const QueryRow* query = FindQuery(name);
    // A word that is both (ad, store, static) is the verb when the line fits it, else the query on its own.
    if (verb && query && verb->grammar == Grammar::Args && w.size() != verb->args.size() + 1 &&
        w.size() == query->args.size() + 1)
        verb = nullptr;
    if (!verb) {
        if (!query) throw ScriptError(line, "unknown command " + Quoted(name));
        c.query.emplace();
        // The name is itself the query, so reading starts at word 0. `verb` stays null, which
        // marks the line as a query on its own.
        if (ReadQuery(w, 0, line, *c.query) != w.size()) throw ScriptError(line, "usage: " + QueryUsage(*query));
        return c;
    }
    c.verb = verb;
    const std::string usage = VerbUsage(*verb);
    switch (verb->grammar) {
        case Grammar::Args:
            // The exact count is settled first, so w[i + 1] exists for each argument in the loop.
            if (w.size() != verb->args.size() + 1) throw ScriptError(line, "usage: " + usage);
            for (std::size_t i = 0; i < verb->args.size(); ++i) {
                const ArgSpec& spec = verb->args[i];
                // ReadArg lets a Literal through unchecked; this is where a verb's fixed word is
                // compared with its name.
                if (spec.kind == ArgKind::Literal && w[i + 1] != spec.name) throw ScriptError(line, "usage: " + usage);
                if (spec.kind == ArgKind::Typed) {
                    // Read as the type the argument before it names: int|float.
                    const bool isInt = i > 0 && c.args[i - 1].choice == 0;
                    // Choice 0 stands for int, so the argument before must list "int" first, as in
                    // "int|float": 2.5 is then refused after int and accepted after float. Each
                    // spec, Literals included, pushes one Arg, which keeps args[i - 1] in step
                    // with the table.
                    c.args.push_back(ReadArg({isInt ? ArgKind::Int32 : ArgKind::Real, spec.name}, w[i + 1], line));
                } else {
                    c.args.push_back(ReadArg(spec, w[i + 1], line));
                }
            }
            break;
        case Grammar::Print:
            c.query.emplace();
            if (ReadQuery(w, 1, line, *c.query) != w.size()) throw ScriptError(line, "usage: " + usage);
            break;
        case Grammar::Expect: {
            c.query.emplace();
            // ReadQuery runs first, as an argument of this call, and fills c.query; ReadWanted
            // needs its row to know whether the value may be left out.
            const std::size_t at = ReadWanted(w, ReadQuery(w, 1, line, *c.query), line, c, usage);
            if (at != w.size()) throw ScriptError(line, "usage: " + usage);
            break;
        }
        case Grammar::Until: {
            c.query.emplace();
            const std::size_t at = ReadWanted(w, ReadQuery(w, 1, line, *c.query), line, c, usage);
            // "within S", or S alone as the window's checks have always written it.
            const std::size_t left = w.size() - at;
            const ArgSpec seconds{ArgKind::Seconds, "S"};
            if (left == 2 && w[at] == "within") c.within = ReadArg(seconds, w[at + 1], line).number;
            else if (left == 1 && ReadNumber(w[at])) c.within = ReadArg(seconds, w[at], line).number;
            else if (left != 0) throw ScriptError(line, "usage: " + usage);
            break;
        }
        case Grammar::Keep:
            if (w.size() < 3) throw ScriptError(line, "usage: " + usage);
            // A quoted empty word can arrive here, so emptiness is tested before the first
            // character. A name starting with "$" could not be asked for later, since "$$x" is
            // read as the text "$x".
            if (w[1].empty() || w[1][0] == '$') throw ScriptError(line, "NAME must be a word not starting with \"$\"");
            c.value = w[1];
            c.query.emplace();
            if (ReadQuery(w, 2, line, *c.query) != w.size()) throw ScriptError(line, "usage: " + usage);
            break;
    }
    return c;
}

std::optional<Command> ParseLine(std::string_view text, int line) {
    const auto words = SplitWords(text, line);
    if (words.empty()) return std::nullopt;
    return ParseCommand(words, line);
}

std::vector<Command> ParseScript(std::string_view text) {
    // Checked here as well as in ReadScript, because the text may come from a caller that did not
    // read it through there.
    if (text.size() > kMaxScriptBytes)
        throw ScriptError(0, "the script is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB");
    std::vector<Command> commands;
    int line = 0;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t nl = text.find('\n', from);
        const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
        // Counts blank and comment lines too, so the number in an error is the line's place in the
        // script.
        ++line;
        if (auto c = ParseLine(text.substr(from, end - from), line)) commands.push_back(std::move(*c));
        // Steps over the line end. When the last line has none, this passes the size and ends the
        // loop; a final '\n' lands exactly on the size, so it adds no empty line.
        from = end + 1;
    }
    return commands;
}

std::string ReadScript(std::istream& in, const std::string& name) {
    std::string text;
    char buf[65536];
    // The last block is usually short, which makes read() fail although bytes arrived; the
    // gcount() test keeps that tail.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<std::size_t>(in.gcount()));
        // Tested after each block and not at the end, so an endless stream is refused with at most
        // one buffer read past the limit.
        if (text.size() > kMaxScriptBytes)
            throw ScriptError(0, name + " is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB");
    }
    // Reaching the end also sets the fail bit, so only bad(), a real read error, counts as failure
    // here.
    if (in.bad()) throw ScriptError(0, name + " cannot be read");
    return text;
}

std::string ReadScriptFile(const std::string& path) {
    const std::string name = "the script \"" + EscapeControls(path) + "\"";
    std::error_code ec;
    // On some systems a directory opens like a file and fails only when read, so it is named as
    // such first. With `ec` the test does not throw; if it cannot tell, the open below reports the
    // trouble.
    if (std::filesystem::is_directory(path, ec)) throw ScriptError(0, name + " is a directory");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError(0, name + " cannot be read");
    return ReadScript(in, name);
}

namespace {

void AppendRow(std::string& out, const std::string& syntax, const char* help) {
    // The column where help text starts. A syntax of 10 characters gets 26 blanks after its indent
    // of 2; one of 36 would leave no gap, so its help starts on the next line.
    constexpr std::size_t kColumn = 38;
    out += "  " + syntax;
    if (syntax.size() + 2 < kColumn) out += std::string(kColumn - syntax.size() - 2, ' ');
    else out += "\n" + std::string(kColumn, ' ');
    // Help texts hold their own line breaks; continuation lines line up under the first.
    for (const char* p = help; *p; ++p) {
        out += *p;
        if (*p == '\n') out += std::string(kColumn, ' ');
    }
    out += "\n";
}

// Screen and Sound share one flag, since both belong to the window; rows that need just the game
// are listed for any driver.
bool Listed(Needs n, bool screen, bool headless) {
    return n == Needs::Game || ((n == Needs::Screen || n == Needs::Sound) && screen) || (n == Needs::Headless && headless);
}

const char* NeedsNote(Needs n) {
    switch (n) {
        case Needs::Screen: return " (window only)";
        case Needs::Sound: return " (window only)";
        case Needs::Headless: return " (simulator only)";
        case Needs::Game: return "";
    }
    return "";
}

}  // namespace

std::string LanguageHelp(bool screen, bool headless) {
    std::string out = "Commands:\n";
    for (const auto& v : Verbs())
        if (Listed(v.needs, screen, headless))
            AppendRow(out, VerbUsage(v) + NeedsNote(v.needs), v.help);
    out += "\nQueries (after print, expect, until or keep; or on a line of their own, answered as \"QUERY ANSWER\"):\n";
    for (const auto& q : Queries())
        if (Listed(q.needs, screen, headless))
            AppendRow(out, QueryUsage(q) + NeedsNote(q.needs), q.help);
    out += "\nRELATION is one of";
    for (const auto& r : kRelations) out += std::string(" ") + r.word;
    // The limits are printed from the constants ReadArg and ParseScript check against, so changing
    // one changes the help with it.
    out +=
        " (= when left out): = and != compare word by word, numbers within 1e-6;\n"
        "the others compare numbers. VALUE $NAME is the answer `keep NAME` kept ($$ writes a leading $).\n"
        "A query answering true or false may leave VALUE out: it means true.\n"
        "\nLimits: N is at most " + std::to_string(kMaxFrames) + " frames and S at most " +
        std::to_string(static_cast<long>(kMaxSeconds)) + " seconds (a day of game time); R at most " +
        std::to_string(static_cast<int>(kMaxTapRate)) + " (a tap a frame); a script at most " +
        std::to_string(kMaxScriptBytes >> 20) + " MiB.\n";
    return out;
}

}  // namespace cmd
