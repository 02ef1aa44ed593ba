/*
 * Enters the two pedal components in the global type registry, with plain fields that carry
 * neither a required mark nor a minimum length.
 */
#include "rider/PlayerAnimator.h"
#include "rider/PlayerAnimator1.h"
#include "rider/Register.h"

namespace {
// The settings both pedal components share, in the order the scenes list them.
template <class T>
void AddPedalSettings(eng::TypeBuilder<T> type) {
    // AudioSwitching is listed as a method because PedalRider::Begin schedules it by that name;
    // renaming one string means renaming the other.
    type.Field("wrapMode", &PedalRider::wrapMode)
        .Field("speed", &PedalRider::speed)
        .Field("speedAdded", &PedalRider::speedAdded)
        .Field("passedTime", &PedalRider::passedTime)
        .Field("rotationOffset", &PedalRider::rotationOffset)
        .Field("isCollide", &PedalRider::isCollide)
        .Field("buttonArray", &PedalRider::buttonArray)
        .Field("timeGame", &PedalRider::timeGame)
        .Field("SpeedBool", &PedalRider::SpeedBool)
        .Field("counter", &PedalRider::counter)
        .Method("AudioSwitching", &PedalRider::AudioSwitching);
}
}  // namespace

void RegisterRiderCore() {
    auto& types = eng::TypeRegistry::Global();
    // The template takes the builder after the kind's own fields are added, so playerAnim and the
    // path come before the shared settings.
    AddPedalSettings(types.Add<PlayerAnimator1>("PlayerAnimator1")
                         .Field("playerAnim", &PedalRider::playerAnim)
                         .Field("spline", &PlayerAnimator1::spline));
    AddPedalSettings(types.Add<PlayerAnimator>("PlayerAnimator").Field("playerAnim", &PedalRider::playerAnim));
}
