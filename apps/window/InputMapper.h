#pragma once
// Turns the window's mouse and keyboard into the engine's input, one logic frame at a time: a press or release is
// never lost when several arrive between logic frames (a press and a release each get a frame; a release and the
// next press may share one), Space is a tap, Escape's release is the back key, and the arrow keys tilt the
// device by 1 g.
#include <deque>

#include "platform/engine/Services.h"

namespace window {

class InputMapper {
public:
    // Window events, in framebuffer pixels.
    void PointerMoved(eng::Vec2 p) { pointer_ = p; }
    void PointerPressed(eng::Vec2 p);
    void PointerReleased();
    void Tap();  // a press that reaches no button (Space, the automation's taps)
    void KeyReleased(eng::Key k) { keysUp_ |= 1u << static_cast<int>(k); }
    void ArrowHeld(eng::Key k, bool down);
    void SetTiltX(float g) { tiltOverride_ = g; overrideTilt_ = true; }

    // Fills the engine's input for the next logic frame.
    void ApplyTo(eng::Input& input);
    eng::Vec2 pointer() const { return pointer_; }
    bool held() const { return held_; }

private:
    struct PointerEvent {
        bool down;     // false: the pointer went up
        eng::Vec2 at;  // where a press went down
        bool ui;       // a press that may reach a button (not a keyboard tap)
    };
    std::deque<PointerEvent> events_;
    eng::Vec2 pointer_{-1.f};
    bool held_ = false;            // the mouse button is down now
    bool deliveredHeld_ = false;   // as the frames delivered so far have it
    uint32_t keysUp_ = 0;
    bool left_ = false, right_ = false, up_ = false, down_ = false;
    bool overrideTilt_ = false;
    float tiltOverride_ = 0.f;
};

}  // namespace window
