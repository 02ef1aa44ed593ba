/*
 * Enters the rider components in the engine's global type registry, tying the names used by scenes
 * to members and methods. The two pedal components go through one template, so their shared
 * settings cannot drift apart. Here the fields also carry their conditions: which must be filled,
 * and how long a list must be.
 */
#include "rider/Register.h"

#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/path/SplinePath.h"
#include "rider/CheckSpeed.h"
#include "rider/Cycle_rotation.h"
#include "rider/Example.h"
#include "rider/PlayerAnimator.h"
#include "rider/PlayerAnimator1.h"
#include "rider/PlayerCycleActive.h"
#include "rider/SkinChanger.h"
#include "rider/SlowAnim.h"
#include "rider/TiltAnimationScript.h"
#include "rider/TouchButtonlogic.h"
#include "rider/play_anim.h"

namespace {
// The settings both pedal components share, in the order the scenes list them; the meters differ in length.
template <class T>
void AddPedalSettings(eng::TypeBuilder<T> type, std::size_t segments, const char* why) {
    // The members belong to PedalRider, so the same pointers serve both kinds. buttonArray gets a
    // minimum length because ShowSegment passes over a missing slot silently: with four slots, a
    // five-segment meter would show nothing above level 4.
    type.Field("wrapMode", &PedalRider::wrapMode)
        .Field("speed", &PedalRider::speed)
        .Field("speedAdded", &PedalRider::speedAdded)
        .Field("passedTime", &PedalRider::passedTime)
        .Field("rotationOffset", &PedalRider::rotationOffset)
        .Field("isCollide", &PedalRider::isCollide)
        .Field("buttonArray", &PedalRider::buttonArray).Required().AtLeast(segments, why)
        .Field("timeGame", &PedalRider::timeGame)
        .Field("SpeedBool", &PedalRider::SpeedBool)
        .Field("counter", &PedalRider::counter)
        .Method("AudioSwitching", &PedalRider::AudioSwitching);
}
}  // namespace

void RegisterRiderComponents() {
    auto& types = eng::TypeRegistry::Global();
    // Five slots match the indices 0 to 4 that this kind's ShowIndicator sets. The path is
    // required since FixedTick leaves the rider unplaced without one.
    AddPedalSettings(types.Add<PlayerAnimator1>("PlayerAnimator1")
                         .Field("playerAnim", &PedalRider::playerAnim)
                         .Field("spline", &PlayerAnimator1::spline).Required(),
                     5, "the meter's five segments");
    // This kind sets indices 0 to 10, hence eleven slots, and has no path to fill.
    AddPedalSettings(types.Add<PlayerAnimator>("PlayerAnimator").Field("playerAnim", &PedalRider::playerAnim),
                     11, "the meter's eleven segments");
    types.Add<Example>("Example")
        .Field("firstChild", &Example::firstChild)
        .Field("scores", &Example::scores).Required()
        .Method("Scoring", &Example::Scoring)
        .Method("AdPoints", &Example::AdPoints)
        .Method("DisableAnim", &Example::DisableAnim);
    types.Add<TouchButtonlogic>("TouchButtonlogic")
        .Field("timeGame", &TouchButtonlogic::timeGame)
        .Field("SpeedBool", &TouchButtonlogic::SpeedBool)
        .Method("SpeedButtonDown", &TouchButtonlogic::SpeedButtonDown)
        .Method("SpeedButtonUp", &TouchButtonlogic::SpeedButtonUp);
    // Wake indexes this list with the shop's bike number, so the order of the entries matters as
    // much as their count.
    types.Add<PlayerCycleActive>("PlayerCycleActive")
        .Field("PlayerCycle", &PlayerCycleActive::PlayerCycle).Required()
        .AtLeast(4, "one bike model per bike of the shop");
    types.Add<SkinChanger>("SkinChanger")
        .Field("Clothes", &SkinChanger::Clothes).AtLeast(4, "one clothes material per rider of the shop");
    // No fields: Begin finds the animation player on the component's own object.
    types.Add<play_anim>("play_anim");
    // TriggerEntered schedules DisableAnim by this name, so the two strings must stay equal.
    types.Add<TiltAnimationScript>("TiltAnimationScript")
        .Field("firstChild", &TiltAnimationScript::firstChild).Required()
        .Field("rand", &TiltAnimationScript::rand)
        .Method("DisableAnim", &TiltAnimationScript::DisableAnim);
    types.Add<SlowAnim>("SlowAnim")
        .Field("animation", &SlowAnim::animation).Required()
        .Field("anim", &SlowAnim::anim)
        .Field("Speed", &SlowAnim::Speed);
    types.Add<Cycle_rotation>("Cycle_rotation")
        .Field("DogFinalPosition", &Cycle_rotation::DogFinalPosition).Required();
    types.Add<CheckSpeed>("CheckSpeed");
}
