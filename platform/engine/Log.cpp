#include "platform/engine/Log.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace eng {

namespace {
constexpr std::size_t kBlockBytes = 64 * 1024;
}

void Log::Write(std::string_view line) {
    for (auto& s : sinks_) s(line);
    // Kept before the oldest go, so a line that is itself a view of an old one is copied while it is still there.
    const std::size_t before = lines_.lines_.size();
    lines_.lines_.push_back(Keep(line));
    if (before >= capacity_) {
        lines_.lines_.erase(lines_.lines_.begin(), lines_.lines_.begin() + static_cast<std::ptrdiff_t>(before / 2));
        DropOldestHalf();
    }
}

std::string_view Log::Keep(std::string_view line) {
    if (blocks_.empty() || blocks_.back().size - blocks_.back().used < line.size()) {
        Block b;
        b.size = std::max(kBlockBytes, line.size());
        b.text.reset(new char[b.size]);  // left unset: only the part written is ever read
        blocks_.push_back(std::move(b));
    }
    Block& b = blocks_.back();
    char* at = b.text.get() + b.used;
    std::copy(line.begin(), line.end(), at);
    b.used += line.size();
    return {at, line.size()};
}

// The lines left are copied into fresh blocks and the old blocks freed, so the memory follows the lines kept.
void Log::DropOldestHalf() {
    std::vector<Block> old = std::move(blocks_);
    blocks_.clear();
    for (auto& line : lines_.lines_) line = Keep(line);
}

void Log::Clear() {
    lines_.lines_.clear();
    if (blocks_.size() > 1) blocks_.erase(blocks_.begin() + 1, blocks_.end());
    if (!blocks_.empty()) blocks_.front().used = 0;
}

std::string LogBool(bool b) { return LogBoolWord(b); }

std::size_t WriteLogFloat(char* out, float f) {
#ifdef __EMSCRIPTEN__
    // emscripten's C++ library has no float to_chars: the fewest significant digits that read back the same.
    int n = 0;
    for (int digits = 1; digits <= 9; ++digits) {
        n = std::snprintf(out, kLogFloatChars, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(out, nullptr) == f) break;
    }
    return static_cast<std::size_t>(n);
#else
    return static_cast<std::size_t>(std::to_chars(out, out + kLogFloatChars, f).ptr - out);
#endif
}

std::string LogFloat(float f) {
    char buf[kLogFloatChars];
    return std::string(buf, WriteLogFloat(buf, f));
}

}  // namespace eng
