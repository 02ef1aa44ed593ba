/*
 * Turns values into the text a script sees and decides whether two such texts agree. Comparison
 * works on the printed form: it splits both texts at blanks and falls back to numbers only where
 * the words differ. Nothing here keeps state between calls.
 */
#include "apps/commands/Values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "apps/commands/Language.h"
#include "platform/engine/Log.h"

namespace cmd {

namespace {

// The next blank-separated word of `s` from `at`, moving `at` past it; empty at the end.
std::string_view NextWord(std::string_view s, std::size_t& at) {
    while (at < s.size() && s[at] == ' ') ++at;
    const std::size_t from = at;
    while (at < s.size() && s[at] != ' ') ++at;
    return s.substr(from, at - from);
}

}  // namespace

bool SameAnswer(std::string_view got, std::string_view wanted) {
    if (got == wanted) return true;
    // Word by word, numbers within 1e-6 of each other the same; an until line asks this on every frame.
    std::size_t i = 0, j = 0;
    bool any = false;
    for (;;) {
        const std::string_view a = NextWord(got, i), b = NextWord(wanted, j);
        // Both texts must run out together, so "1 2" never matches "1 2 3". Without any, a text of
        // blanks would match an empty one.
        if (a.empty() || b.empty()) return a.empty() && b.empty() && any;
        any = true;
        if (a == b) continue;
        const auto x = ReadNumber(a);
        if (!x) return false;
        const auto y = ReadNumber(b);
        // "1 2" matches "1.0000005 2", as 5e-7 is within the limit.
        if (!y || std::fabs(*x - *y) > 1e-6) return false;
    }
}

std::string FormatJson(const eng::Json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    if (v.is_number_float()) return eng::LogFloat(v.get<float>());
    if (v.is_string()) return v.get<std::string>();
    // An empty array passes this test too and prints as an empty text; [1,"a"] fails it and prints
    // as JSON below.
    if (v.is_array() && std::all_of(v.begin(), v.end(), [](const eng::Json& e) { return e.is_number(); })) {
        std::vector<std::string> items;
        for (const auto& e : v) items.push_back(FormatJson(e));
        return Join(items, " ");
    }
    return v.dump();
}

std::string Join(const std::vector<std::string>& items, std::string_view separator) {
    std::string s;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) s += separator;
        s += items[i];
    }
    return s;
}

std::string Pixels(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
    return buf;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string EscapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for
        // controls, breaking UTF-8 text.
        const auto c = static_cast<unsigned char>(ch);
        // Doubled so that a typed \x0a cannot be mistaken for an escaped newline.
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace cmd
