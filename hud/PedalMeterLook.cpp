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
    // Through plain pointers: the colour and rect writes below would otherwise make every pass of the loops read
    // the lists' bounds again.
    const std::size_t n = slots.size();
    eng::SceneObject* const* slot = slots.data();
    // The lit segment is the highest one shown (the five-segment meter shows exactly one).
    int lit = -1;
    for (std::size_t i = 0; i < n; ++i)
        if (eng::SceneObject* seg = SegmentOf(slot[i]); seg && seg->shown()) lit = static_cast<int>(i);
    if (Start_timerState::padle_anim && engine().input().pointerPressed()) pulse_ = pulseSeconds;
    pulse_ = std::max(0.f, pulse_ - engine().time().frameStep());
    const float k = pulseSeconds > 0.f ? pulse_ / pulseSeconds : 0.f;
    // The pulse grows the bar a little up and down, never sideways into its neighbours.
    const eng::Vec2 grow(0.f, 4.f * k);
    if (found_.size() != n) found_.resize(n);
    Found* found = found_.data();
    const eng::Vec4* litColour = litColours_.data();
    const eng::Vec2* low = offsetMin_.data();
    const eng::Vec2* high = offsetMax_.data();
    for (std::size_t i = 0; i < n; ++i) {
        eng::SceneObject* s = slot[i];
        if (!s) continue;
        Found& f = found[i];
        if (f.slot != s) f = {s, nullptr, nullptr};
        if (!f.image) f.image = s->Find<eng::Image>();
        if (!f.rect) f.rect = s->Find<eng::UIRect>();
        if (auto* image = f.image) image->color = static_cast<int>(i) < lit ? litColour[i] : kDimmed;
        if (auto* r = f.rect) {
            r->offsetMin = low[i] - grow;
            r->offsetMax = high[i] + grow;
        }
    }
    if (label) label->color.a = 0.75f + 0.25f * k;
}
