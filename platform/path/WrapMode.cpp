#include "platform/path/WrapMode.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Non-negative remainder of v / period, kept strictly below the period: for a tiny negative v the
// subtraction rounds up to the period itself, which would place a looping rider at the wrong end.
float Repeat(float v, float period) {
    const float r = v - std::floor(v / period) * period;
    return r < period ? r : std::nextafter(period, 0.f);
}

float RepeatUnit(float v) { return Repeat(v, 1.f); }
float ClampUnit(float v) { return std::clamp(v, 0.f, 1.f); }
float PingPongUnit(float v) { return 1.f - std::fabs(Repeat(v, 2.f) - 1.f); }

}  // namespace

float WrapValueRest(float v, int mode) {
    switch (mode) {
        case kWrapDefault:
        case kWrapLoop: return RepeatUnit(v);
        case kWrapOnce:
        case kWrapClampForever: return ClampUnit(v);
        case kWrapPingPong: return PingPongUnit(v);
        default: return v;
    }
}

}  // namespace eng
