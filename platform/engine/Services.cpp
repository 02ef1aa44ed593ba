/*
 * Supplies seedable random numbers, a log kept in memory, text forms for logged values, label
 * recording for the GUI pass and a filter on links. DrawLabel and OpenLink only record: labels and
 * accepted links wait in vectors for other code to read. BeginPass has to come before a pass's
 * DrawLabel calls, because it drops the earlier labels and resets the matrix they are placed with.
 */
#include "platform/engine/Services.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cmath>

namespace eng {

static uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void Random::Seed(uint64_t seed) {
    // SplitMix advances `seed` through its reference, so the four words differ and the state
    // cannot be all zero, from which Next would return 0 forever.
    for (auto& s : s_) s = SplitMix(seed);
}

static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t Random::Next() {  // xoshiro256**
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened first because hi - lo can overflow an int. Range(-2, 3) has span 5, so a remainder
    // of 4 gives 2 and hi itself never comes out.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = Next();
    while (r >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(r % span));
}

float Random::value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1u << 24); }

float Random::Range(float lo, float hi) { return lo + (hi - lo) * value(); }

void Log::Write(std::string line) {
    for (auto& s : sinks_) s(line);
    // At the default capacity the oldest 50000 lines go in one erase, so the cost of shifting the
    // rest is not paid on every write.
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
    // to_chars writes no terminating zero, so the length comes from r.ptr.
    return std::string(buf, r.ptr);
#endif
}

void Gui::BeginPass() {
    labels_.clear();
    matrix = Mat4(1.f);
}

void Gui::DrawLabel(const Rect& r, std::string_view text, const GuiStyle& style) {
    // Two opposite corners go through the matrix: under a scale of 2, a label at x 5 and 10 wide
    // lands at x 10 and 20 wide.
    const Vec4 a = matrix * Vec4(r.x, r.y, 0, 1);
    const Vec4 b = matrix * Vec4(r.x + r.width, r.y + r.height, 0, 1);
    labels_.push_back({Rect{a.x, a.y, b.x - a.x, b.y - a.y}, std::string(text), style, matrix[1][1]});
}

namespace {
bool StartsWithNoCase(std::string_view text, std::string_view lowerPrefix) {
    if (text.size() < lowerPrefix.size()) return false;
    for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerPrefix[i]) return false;
    }
    return true;
}
}  // namespace

bool IsWebAddress(std::string_view url) {
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) rest = 8;
    else if (StartsWithNoCase(url, "http://")) rest = 7;
    else return false;
    if (url.size() == rest) return false;
    for (std::size_t i = 0; i < url.size(); ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (c <= ' ' || c == 0x7f) return false;
        // U+0080..U+009F in UTF-8; a lone byte in that range is a continuation byte of some other character.
        if (c == 0xc2 && i + 1 < url.size() && static_cast<unsigned char>(url[i + 1]) <= 0x9f &&
            static_cast<unsigned char>(url[i + 1]) >= 0x80)
            return false;
    }
    return true;
}

bool Platform::OpenLink(std::string url) {
    if (!IsWebAddress(url)) return false;
    openedLinks.push_back(std::move(url));
    return true;
}

}  // namespace eng
