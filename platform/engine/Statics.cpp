/*
 * Finds registered variables by name and turns the values behind them into text and back. Read and
 * Write both start at Find, then branch on which pointer type the variant holds. The registry
 * keeps pointers, not values, so a registered variable must outlive every use of its entry.
 */
#include "platform/engine/Statics.h"

#include <charconv>
#include <cstdlib>

#include "platform/engine/Log.h"

namespace eng {

Statics& Statics::Global() {
    static Statics s;
    return s;
}

// The result points into a map node, so it stays good while other names are added.
const Statics::Ref* Statics::Find(std::string_view name) const {
    auto it = refs_.find(name);
    return it == refs_.end() ? nullptr : &it->second;
}

std::optional<std::string> Statics::Read(std::string_view name) const {
    const Ref* r = Find(name);
    if (!r) return std::nullopt;
    return Text(*r);
}

std::string Statics::Text(const Ref& ref) {
    struct V {
        std::string operator()(bool* b) const { return *b ? "true" : "false"; }
        std::string operator()(int* i) const { return std::to_string(*i); }
        std::string operator()(float* f) const { return LogFloat(*f); }
        std::string operator()(std::optional<std::string>* s) const { return *s ? **s : "null"; }
    };
    return std::visit(V{}, ref);
}

bool Statics::Write(std::string_view name, std::string_view text) {
    const Ref* r = Find(name);
    if (!r) return false;
    const char* b = text.data();
    const char* e = text.data() + text.size();
    if (auto p = std::get_if<bool*>(r)) {
        if (text == "true") **p = true;
        else if (text == "false") **p = false;
        else return false;
    } else if (auto p = std::get_if<int*>(r)) {
        int v;
        auto res = std::from_chars(b, e, v);
        // The whole text must be one number in range: "12x" stops at the x and "99999999999"
        // overflows, and both leave the old value in place.
        if (res.ec != std::errc() || res.ptr != e) return false;
        **p = v;
    } else if (auto p = std::get_if<float*>(r)) {
        float v;
#ifdef __EMSCRIPTEN__
        // emscripten's C++ library has no float from_chars; strtof reads the same forms, less blanks and signs.
        const std::string copy(text);
        char* end = nullptr;
        v = std::strtof(copy.c_str(), &end);
        if (copy.empty() || end != copy.c_str() + copy.size() || copy[0] == ' ' || copy[0] == '+') return false;
#else
        auto res = std::from_chars(b, e, v);
        if (res.ec != std::errc() || res.ptr != e) return false;
#endif
        **p = v;
    } else if (auto p = std::get_if<std::optional<std::string>*>(r)) {
        // Clears the optional, matching what Text prints for an absent string; empty text instead
        // stores a string that is present but empty.
        if (text == "null") (*p)->reset();
        else **p = std::string(text);
    }
    return true;
}

}  // namespace eng
