#pragma once
// Turns the window's or the page's pointer and keyboard into the engine's input, one logic frame at a time: a
// press is never lost when two arrive between logic frames (the second goes to the next frame), the release of
// a press reaches the game in a later frame than the press itself, Space is a tap, Escape's release is the back
// key, and the arrow keys tilt the device by 1 g.
#include <deque>

#include "platform/engine/Input.h"

namespace window {

class InputMapper {
public:
    // Pointer events, in framebuffer pixels.
    void PointerMoved(eng::Vec2 p) { pointer_ = p; }
    void PointerPressed(eng::Vec2 p);
    void PointerReleased();
    void Tap();  // a press that reaches no button (Space, the automation's taps)
    void KeyReleased(eng::Key k) { keysUp_ |= 1u << static_cast<int>(k); }
    void ArrowHeld(eng::Key k, bool down);
    void SetTiltX(float g) { tiltOverride_ = g; overrideTilt_ = true; }
    // The device's own acceleration in g (the browser's motion events); the arrow keys win while held.
    void SetDeviceAcceleration(eng::Vec3 g) { device_ = g; }

    // Fills the engine's input for the next logic frame.
    void ApplyTo(eng::Input& input);
    eng::Vec2 pointer() const { return pointer_; }
    bool held() const { return held_; }
    bool pressesWaiting() const { return !events_.empty(); }

private:
    struct Event {
        enum class Kind { Down, Up } kind;
        eng::Vec2 at;
        bool ui;  // a press that may reach a button
    };
    std::deque<Event> events_;
    eng::Vec2 pointer_{-1.f};
    bool held_ = false;
    bool pointerDown_ = false;  // a press from the pointer (not a tap) is down, so its release is an event
    uint32_t keysUp_ = 0;
    bool left_ = false, right_ = false, up_ = false, down_ = false;
    bool overrideTilt_ = false;
    float tiltOverride_ = 0.f;
    eng::Vec3 device_{0.f};
};

}  // namespace window
