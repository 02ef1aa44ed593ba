#include "hud/PedalMeterLook.h"

#include <algorithm>

#include "game_state/SharedState.h"

namespace {
const eng::Vec4 kDimmed{0.12f, 0.13f, 0.18f, 0.75f};

eng::SceneObject* SegmentOf(eng::SceneObject* slot) {
    return slot && !slot->children().empty() ? slot->children().front() : nullptr;
}
}  // namespace

void PedalMeterLook::Begin() {
    for (eng::SceneObject* slot : slots) {
        eng::SceneObject* seg = SegmentOf(slot);
        const eng::Image* image = seg ? seg->Find<eng::Image>() : nullptr;
        const eng::Vec4 c = image ? image->color : eng::Vec4(1.f);
        litColours_.push_back(eng::Vec4(c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, 0.9f));
        const eng::UIRect* r = slot ? slot->Find<eng::UIRect>() : nullptr;
        offsetMin_.push_back(r ? r->offsetMin : eng::Vec2(0.f));
        offsetMax_.push_back(r ? r->offsetMax : eng::Vec2(0.f));
    }
}

void PedalMeterLook::Tick() {
    // The lit segment is the highest one shown (the five-segment meter shows exactly one).
    int lit = -1;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (eng::SceneObject* seg = SegmentOf(slots[i]); seg && seg->shown()) lit = static_cast<int>(i);
    if (Start_timerState::padle_anim && engine().input().pointerPressed()) pulse_ = pulseSeconds;
    pulse_ = std::max(0.f, pulse_ - engine().time().frameStep());
    const float k = pulseSeconds > 0.f ? pulse_ / pulseSeconds : 0.f;
    found_.resize(slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i]) continue;
        Found& f = found_[i];
        if (f.slot != slots[i]) f = {slots[i], nullptr, nullptr};
        if (!f.image) f.image = slots[i]->Find<eng::Image>();
        if (!f.rect) f.rect = slots[i]->Find<eng::UIRect>();
        if (auto* image = f.image) image->color = static_cast<int>(i) < lit ? litColours_[i] : kDimmed;
        // The pulse grows the bar a little up and down, never sideways into its neighbours.
        if (auto* r = f.rect) {
            r->offsetMin = offsetMin_[i] - eng::Vec2(0.f, 4.f * k);
            r->offsetMax = offsetMax_[i] + eng::Vec2(0.f, 4.f * k);
        }
    }
    if (label) label->color.a = 0.75f + 0.25f * k;
}
