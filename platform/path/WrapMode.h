#pragma once

namespace eng {

// How a path follower brings its ever-growing progress into a path parameter; the values are the codes
// scenes store.
enum WrapModeCode : int { kWrapDefault = 0, kWrapOnce = 1, kWrapLoop = 2, kWrapPingPong = 4, kWrapClampForever = 8 };

// Brings v into [0, 1] by the wrap mode `mode` (a stored code). A code no row knows leaves v unchanged,
// as older scenes rely on.
float WrapValue(float v, int mode);

}  // namespace eng
