#include "apps/window/InputMapper.h"

namespace window {

// Off every screen, so a keyboard tap never lands on a button.
static const eng::Vec2 kNowhere{-10000.f, -10000.f};

void InputMapper::PointerPressed(eng::Vec2 p) {
    pointer_ = p;
    held_ = true;
    pointerDown_ = true;
    events_.push_back({Event::Kind::Down, p, true});
}

void InputMapper::PointerReleased() {
    held_ = false;
    if (!pointerDown_) return;
    pointerDown_ = false;
    events_.push_back({Event::Kind::Up, pointer_, true});
}

void InputMapper::Tap() { events_.push_back({Event::Kind::Down, kNowhere, false}); }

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
    input.pointerHeld = held_;
    input.pointerPosition = pointer_;
    // At most one release and one press a frame: the release of an earlier press first, so a frame never holds
    // the press and the release of one touch.
    if (!events_.empty() && events_.front().kind == Event::Kind::Up) {
        input.pointerUp = true;
        events_.pop_front();
    }
    if (!events_.empty() && events_.front().kind == Event::Kind::Down) {
        input.pointerDown = true;
        input.pointerPosition = events_.front().at;
        events_.pop_front();
        // Still to be released in a later frame: the game sees it held meanwhile.
        if (!events_.empty() && events_.front().kind == Event::Kind::Up) input.pointerHeld = true;
    }
    input.keysUp |= keysUp_;
    keysUp_ = 0;
    eng::Vec3 a = device_;
    if (overrideTilt_) a.x = tiltOverride_;
    if (left_ || right_) a.x = static_cast<float>(right_) - static_cast<float>(left_);
    if (up_ || down_) a.y = static_cast<float>(up_) - static_cast<float>(down_);
    input.acceleration = a;
}

}  // namespace window
