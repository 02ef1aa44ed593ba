#pragma once
// Small text makers the presentation shares: they write into a caller's buffer, so a frame builds no string.
#include <cstddef>
#include <cstdio>
#include <string>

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

// Sets a text only when it changes, so a steady screen writes nothing.
inline void SetText(std::string& text, const char* value) {
    if (text != value) text.assign(value);
}

}  // namespace hud
