#include "platform/engine/Log.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace eng {

void Log::Write(std::string line) {
    for (auto& s : sinks_) s(line);
    if (lines_.size() >= capacity_) lines_.erase(lines_.begin(), lines_.begin() + lines_.size() / 2);
    lines_.push_back(std::move(line));
}

std::string LogBool(bool b) { return b ? "True" : "False"; }

std::string LogFloat(float f) {
    char buf[32];
#ifdef __EMSCRIPTEN__
    // emscripten's C++ library has no float to_chars: the fewest significant digits that read back the same.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    return buf;
#else
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
#endif
}

}  // namespace eng
