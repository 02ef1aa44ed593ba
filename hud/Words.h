#pragma once
// Small text makers the presentation shares: they write into a caller's buffer, so a frame builds no string.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace hud {

// "1st", "2nd", "3rd", "4th", ..., "11th", "12th", "13th", "21st".
inline const char* OrdinalSuffix(int n) {
    const int tens = n % 100;
    if (tens >= 11 && tens <= 13) return "th";
    switch (n % 10) {
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        default: return "th";
    }
}

// Minutes and whole seconds, "2:05"; negative times read 0:00.
inline int FormatClock(char* out, std::size_t size, double seconds) {
    const long whole = seconds > 0 ? static_cast<long>(seconds) : 0;
    return std::snprintf(out, size, "%ld:%02ld", whole / 60, whole % 60);
}

// The seconds in whole tenths as printf's "%.1f" rounds the exact value, when doubles can tell: rounded in doubles,
// which printf's rounding agrees with unless the product lies within its own rounding error of a half tenth. None
// for those few, and for negative, huge or not-a-number seconds.
inline std::optional<long long> RoundedTenths(double seconds) {
    const double tenths = seconds * 10.0;
    if (std::signbit(seconds) || !(tenths < 1e9)) return std::nullopt;
    // Not negative and in range: the whole part cut off is the floor, without a call for it.
    const double whole = static_cast<double>(static_cast<long long>(tenths)), rest = tenths - whole;
    if (!(std::fabs(rest - 0.5) > 1e-9 * (tenths + 1.0))) return std::nullopt;
    return static_cast<long long>(rest > 0.5 ? whole + 1.0 : whole);
}

// `prefix`, the seconds to one decimal as printf's "%.1f" writes them, and " s": "Ahead  +1.5 s". Without
// printf, as the race writes two of these every frame.
inline void FormatSeconds(char* out, std::size_t size, std::string_view prefix, double seconds) {
    if (size < prefix.size() + 3) {
        if (size > 0) out[0] = '\0';
        return;
    }
    char* at = std::copy(prefix.begin(), prefix.end(), out);
    char* const end = out + size - 3;
    std::to_chars_result r{at, std::errc::value_too_large};
    if (const std::optional<long long> n = RoundedTenths(seconds)) {
        r = std::to_chars(at, end, *n / 10);
        if (r.ec == std::errc() && end - r.ptr >= 2) {
            *r.ptr++ = '.';
            *r.ptr++ = static_cast<char>('0' + *n % 10);
        } else {
            r.ec = std::errc::value_too_large;
        }
    } else {
        // The exact conversion.
        r = std::to_chars(at, end, seconds, std::chars_format::fixed, 1);
    }
    if (r.ec == std::errc()) at = r.ptr;
    *at++ = ' ';
    *at++ = 's';
    *at = '\0';
}

// A FormatSeconds text kept from frame to frame, made again only when the tenths it shows change (a gap shown
// every frame moves by a tenth every few frames).
class SecondsText {
public:
    explicit SecondsText(std::string_view prefix) : prefix_(prefix) {}
    std::string_view Show(double seconds) {
        const std::optional<long long> n = RoundedTenths(seconds);
        if (!n || !made_ || *n != tenths_) {
            FormatSeconds(text_, sizeof text_, prefix_, seconds);
            length_ = std::char_traits<char>::length(text_);
            made_ = n.has_value();
            tenths_ = n.value_or(0);
        }
        return {text_, length_};
    }

private:
    std::string_view prefix_;
    char text_[32] = "";
    std::size_t length_ = 0;
    long long tenths_ = 0;
    bool made_ = false;
};

// Sets a text only when it changes, so a steady screen writes nothing.
[[gnu::always_inline]] inline void SetText(std::string& text, std::string_view value) {
    if (text != value) text.assign(value);
}

}  // namespace hud
