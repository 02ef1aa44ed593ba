#include "rider/PlayerAnimator1.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/path/PathPlacement.h"
#include "platform/path/SplinePath.h"

void PlayerAnimator1::FixedTick() {
    // The position uses the progress from before this step's advance, the orientation the one after it.
    const float p = eng::WrapValue(passedTime, wrapMode);
    StepPace();
    if (!HasPath(*this, spline, missingPathReported_, "PlayerAnimator1")) return;
    const float q = eng::WrapValue(passedTime + rotationOffset, wrapMode);
    PlaceOnPath(transform(), *spline, p, q, cursor_);
}

void PlayerAnimator1::ShowIndicator(float level) {
    // One segment per whole unit of the meter: up to 1 the first, above 4 the last.
    constexpr std::size_t kSegments = 5;
    std::size_t lit = 0;
    for (std::size_t bound = 1; bound < kSegments; ++bound)
        if (level > static_cast<float>(bound)) lit = bound;
    for (std::size_t i = 0; i < kSegments; ++i) ShowSegment(i, i == lit);
}

void PlayerAnimator1::OnCrowdChoice() { RunSequence(AudioOneToAudioTwo()); }

eng::Sequence PlayerAnimator1::AudioOneToAudioTwo() {
    if (rand == 0) SetCheering(false);
    co_await eng::Wait{8.f};
    // Read again: the next choice comes 10 s after this one, so it is still the same.
    if (rand == 0) SetCheering(true);
}

void PlayerAnimator1::SetCheering(bool on) const {
    for (eng::SceneObject* o : audio1Resources)
        if (auto* source = o->Find<eng::AudioSource>()) source->setEnabled(on);
}
