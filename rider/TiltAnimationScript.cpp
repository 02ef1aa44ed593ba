/*
 * Entering a zone lowers the riding flag, raises a lean or trick flag and schedules DisableAnim,
 * which restores riding. Both methods look the animator up afresh, so no pointer is kept between
 * them.
 */
#include "rider/TiltAnimationScript.h"

#include <string>

#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"

namespace {
constexpr const char* kRiding = "RideLoop_Medium_01";
// The flag each trick draw raises; the last draw keeps the rider riding.
constexpr const char* kTricks[] = {"Acrobat_02", "Acrobat_03", "Disappointment_01", kRiding};
// Holds each flag TriggerEntered can raise besides riding; one left out would stay raised after
// DisableAnim.
constexpr const char* kReset[] = {"Acrobat_02", "Acrobat_03", "Disappointment_01", "LeftBend_02", "RightBend_02"};
constexpr float kAnimationFor = 1.2f;

struct Lean {
    const char* zone;
    const char* flag;
};
constexpr Lean kLeans[] = {{"Left", "LeftBend_02"}, {"Right", "RightBend_02"}};

eng::Animator* AnimatorOf(eng::Transform* t) { return t->object()->FindInChildren<eng::Animator>(); }
}  // namespace

void TiltAnimationScript::TriggerEntered(eng::Collider& other) {
    rand = engine().random().Range(0, 4);
    if (!firstChild) return;
    eng::Animator* animator = AnimatorOf(firstChild);
    if (!animator) {
        Log("TiltAnimationScript on \"" + object().Path() + "\": no animator under firstChild");
        return;
    }
    const std::string& zone = other.object().name();
    // The match is on part of the name and is case-sensitive, so "TurnLeft2" leans left.
    for (const auto& lean : kLeans)
        if (zone.find(lean.zone) != std::string::npos) {
            animator->SetFlag(kRiding, false);
            animator->SetFlag(lean.flag, true);
            CallLater("DisableAnim", kAnimationFor);
        }
    if (zone.find("Acrobe") != std::string::npos) {
        // Lowering comes first because draw 3 is the riding flag itself: it is lowered, then
        // raised again. In the reverse order that draw would leave riding off.
        animator->SetFlag(kRiding, false);
        animator->SetFlag(kTricks[rand], true);
        CallLater("DisableAnim", kAnimationFor);
    }
}

void TiltAnimationScript::DisableAnim() {
    if (!firstChild) return;
    eng::Animator* animator = AnimatorOf(firstChild);
    if (!animator) return;
    for (const char* flag : kReset) animator->SetFlag(flag, false);
    animator->SetFlag(kRiding, true);
}
