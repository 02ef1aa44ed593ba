#include "apps/window/InputMapper.h"

namespace window {

// Off every screen, so a keyboard tap never lands on a button.
static const eng::Vec2 kNowhere{-10000.f, -10000.f};

void InputMapper::PointerPressed(eng::Vec2 p) {
    pointer_ = p;
    held_ = true;
    events_.push_back({true, p, true});
}

void InputMapper::PointerReleased() {
    held_ = false;
    events_.push_back({false, pointer_, true});
}

void InputMapper::Tap() { events_.push_back({true, kNowhere, false}); }

void InputMapper::ArrowHeld(eng::Key k, bool down) {
    switch (k) {
        case eng::Key::Left: left_ = down; break;
        case eng::Key::Right: right_ = down; break;
        case eng::Key::Up: up_ = down; break;
        case eng::Key::Down: down_ = down; break;
        default: return;
    }
    overrideTilt_ = false;
    if (!down) KeyReleased(k);
}

void InputMapper::ApplyTo(eng::Input& input) {
    input.pointerPosition = pointer_;
    // The release of the previous press first, so that press and release never meet in one frame.
    if (!events_.empty() && !events_.front().down) {
        events_.pop_front();
        input.pointerUp = true;
        deliveredHeld_ = false;
    }
    if (!events_.empty() && events_.front().down) {
        const PointerEvent p = events_.front();
        events_.pop_front();
        input.pointerDown = true;
        input.pointerPosition = p.at;
        if (p.ui) deliveredHeld_ = true;
    }
    input.pointerHeld = deliveredHeld_;
    input.keysUp |= keysUp_;
    keysUp_ = 0;
    const float x = overrideTilt_ ? tiltOverride_ : static_cast<float>(right_) - static_cast<float>(left_);
    input.acceleration = eng::Vec3(x, static_cast<float>(up_) - static_cast<float>(down_), input.acceleration.z);
}

}  // namespace window
