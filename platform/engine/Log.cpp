#include "platform/engine/Log.h"

#include <charconv>

namespace eng {

void Log::Write(std::string line) {
    for (auto& s : sinks_) s(line);
    if (lines_.size() >= capacity_) lines_.erase(lines_.begin(), lines_.begin() + lines_.size() / 2);
    lines_.push_back(std::move(line));
}

std::string LogBool(bool b) { return b ? "True" : "False"; }

std::string LogFloat(float f) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

}  // namespace eng
