#include "hud/CountdownEcho.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kGrowSeconds = 0.3f;
constexpr float kFadeOutSeconds = 0.4f;

// The countdown's label of the last pass, blanks trimmed: a digit or "GO!!"; empty when none is drawn.
std::string_view CountdownLabel(const eng::Gui& gui) {
    for (const auto& label : gui.labels()) {
        std::string_view t = label.text;
        while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
        while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
        if (t == "1" || t == "2" || t == "3" || t == "GO!!") return t;
    }
    return {};
}
}  // namespace

void CountdownEcho::Begin() {
    if (echo) baseSize_ = echo->fontSize;
}

void CountdownEcho::Tick() {
    if (!echo || done_) return;
    const float dt = engine().time().frameStep();
    const std::string_view now = CountdownLabel(engine().gui());
    const bool go = now == "GO!!";
    if (!now.empty() && now != shown_) {
        shown_.assign(now);
        echo->text.assign(now);
        age_ = 0.f;
        if (sound) sound->PlayOnce(go ? goSound : tickSound);
    }
    age_ += dt;
    if (now.empty() && !shown_.empty()) {
        // The label went: a pause hides the digit (it comes back on resume), the end of "GO" ends the echo.
        if (shown_ == "GO!!") fade_ = std::max(fade_, 0.f) + dt;
        else echo->text.clear();
    }
    if (now.empty() && shown_ != "GO!!") return;
    const float grow = std::min(age_ / kGrowSeconds, 1.f);
    const float ease = 1.f - (1.f - grow) * (1.f - grow);
    const float scale = shown_ == "GO!!" ? 0.8f + 0.35f * ease : 1.5f - 0.5f * ease;
    echo->fontSize = static_cast<int>(std::lround(static_cast<float>(baseSize_) * scale));
    // A digit fades over its second; "GO" holds, then fades once the countdown has put it away.
    float alpha = shown_ == "GO!!" ? 1.f : 1.f - 0.6f * std::clamp((age_ - 0.4f) / 0.6f, 0.f, 1.f);
    if (fade_ >= 0.f) alpha = 1.f - std::min(fade_ / kFadeOutSeconds, 1.f);
    echo->color = go || shown_ == "GO!!" ? eng::Vec4(0.35f, 1.f, 0.45f, alpha) : eng::Vec4(1.f, 0.9f, 0.2f, alpha);
    if (fade_ >= kFadeOutSeconds) {
        done_ = true;
        echo->object().SetShown(false);
    }
}
