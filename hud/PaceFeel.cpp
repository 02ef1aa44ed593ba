/*
 * Turns the rider's pace into one smoothed effort value and scales the view and the sounds from
 * the values saved in Begin, so changes do not build up between frames.
 */
#include "hud/PaceFeel.h"

#include <algorithm>

#include "game_state/SharedState.h"

void PaceFeel::Begin() {
    if (chaseCamera) fieldOfView_ = chaseCamera->fieldOfView;
    // A null entry still gets a slot, keeping both lists in step by index.
    for (const eng::AudioSource* a : crowd) crowdVolume_.push_back(a ? a->volume : 1.f);
    if (wind) windVolume_ = wind->volume;
}

void PaceFeel::Tick() {
    float target = 0.f;
    if (standing && standing->basePace() > 0.f && Start_timerState::padle_anim) {
        const float ratio = standing->pace() / standing->basePace();
        // With fullPace 1.45, a ratio of 1.225 gives 0.5, which the next step lifts to 0.6.
        target = std::clamp((ratio - 1.f) / std::max(fullPace - 1.f, 0.01f), 0.f, 1.f);
        // Riding at all is some speed: the lines and the wind never quite vanish once the race is on.
        target = 0.2f + 0.8f * target;
    }
    const float dt = engine().time().frameStep();
    // The cap at 1 stops a long frame from overshooting the target.
    effort_ += (target - effort_) * std::min(1.f, 3.f * dt);
    if (chaseCamera) chaseCamera->fieldOfView = fieldOfView_ + widenDegrees * effort_;
    if (speedLines) speedLines->color.a = linesAlpha * std::clamp((effort_ - 0.3f) / 0.7f, 0.f, 1.f);
    for (std::size_t i = 0; i < crowd.size(); ++i)
        if (crowd[i]) crowd[i]->volume = crowdVolume_[i] * (0.55f + 0.45f * effort_);
    if (wind) wind->volume = windVolume_ * effort_;
}
