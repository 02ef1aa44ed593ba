#pragma once
// What the player did this frame, as the driver read it from the window, the page or the script.
#include <cstdint>

#include "platform/engine/Math.h"

namespace eng {

enum class Key : uint8_t { Escape, Space, Left, Right, Up, Down, Count };

// Filled by the driver before each frame; "this frame" values last for that one frame.
struct Input {
    bool pointerDown = false;  // primary pointer went down this frame (left button, first touch, Space)
    bool pointerUp = false;    // the primary pointer that went down earlier went up this frame
    bool pointerHeld = false;
    Vec2 pointerPosition{0.f};  // screen pixels, origin top-left
    Vec3 acceleration{0.f};     // device acceleration in g
    uint32_t keysUp = 0;        // bit per Key released this frame

    bool pointerPressed() const { return pointerDown; }
    bool pointerReleased() const { return pointerUp; }
    bool keyReleased(Key k) const { return (keysUp >> static_cast<int>(k)) & 1u; }
    void ReleaseKey(Key k) { keysUp |= 1u << static_cast<int>(k); }
    void ClearFrame() {
        pointerDown = false;
        pointerUp = false;
        keysUp = 0;
    }
};

}  // namespace eng
