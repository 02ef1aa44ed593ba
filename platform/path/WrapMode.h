#pragma once

namespace eng {

// How a path follower brings its ever-growing progress into a path parameter; the values are the codes
// scenes store.
enum WrapModeCode : int { kWrapDefault = 0, kWrapOnce = 1, kWrapLoop = 2, kWrapPingPong = 4, kWrapClampForever = 8 };

// The whole rule, out of line: what WrapValue answers where no shortcut applies.
float WrapValueRest(float v, int mode);

// Brings v into [0, 1] by the wrap mode `mode` (a stored code). A code no row knows leaves v unchanged,
// as older scenes rely on. Every follower asks twice a step, mostly with a value already inside, so those
// answers are inline; each is the one the full rule gives.
inline float WrapValue(float v, int mode) {
    if (mode == kWrapOnce || mode == kWrapClampForever) return v < 0.f ? 0.f : (1.f < v ? 1.f : v);
    if (mode == kWrapLoop || mode == kWrapDefault) {
        if (v > 0.f && v < 1.f) return v;
        if (v >= 1.f && v < 2.f) return v - 1.f;  // the second lap
    }
    return WrapValueRest(v, mode);
}

}  // namespace eng
