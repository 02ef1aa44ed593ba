/*
 * Enters the rider components other than the two pedal ones in the global type registry, with
 * plain fields that carry no conditions. An unfilled reference or short list therefore has to be
 * met by the component itself, as PlayerCycleActive, SkinChanger and SlowAnim do by logging and
 * returning.
 */
#include "rider/CheckSpeed.h"
#include "rider/Cycle_rotation.h"
#include "rider/Example.h"
#include "rider/PlayerCycleActive.h"
#include "rider/Register.h"
#include "rider/SkinChanger.h"
#include "rider/SlowAnim.h"
#include "rider/TiltAnimationScript.h"
#include "rider/TouchButtonlogic.h"
#include "rider/play_anim.h"

void RegisterRiderFlow() {
    auto& types = eng::TypeRegistry::Global();
    types.Add<Example>("Example")
        .Field("firstChild", &Example::firstChild)
        .Field("scores", &Example::scores)
        .Method("Scoring", &Example::Scoring)
        .Method("AdPoints", &Example::AdPoints)
        .Method("DisableAnim", &Example::DisableAnim);
    // SpeedButtonDown and SpeedButtonUp only set and clear SpeedBool; the effort itself changes in
    // Tick.
    types.Add<TouchButtonlogic>("TouchButtonlogic")
        .Field("timeGame", &TouchButtonlogic::timeGame)
        .Field("SpeedBool", &TouchButtonlogic::SpeedBool)
        .Method("SpeedButtonDown", &TouchButtonlogic::SpeedButtonDown)
        .Method("SpeedButtonUp", &TouchButtonlogic::SpeedButtonUp);
    types.Add<PlayerCycleActive>("PlayerCycleActive").Field("PlayerCycle", &PlayerCycleActive::PlayerCycle);
    types.Add<SkinChanger>("SkinChanger").Field("Clothes", &SkinChanger::Clothes);
    types.Add<play_anim>("play_anim");
    // The name DisableAnim is also the one TriggerEntered hands to CallLater, which ends a lean or
    // trick.
    types.Add<TiltAnimationScript>("TiltAnimationScript")
        .Field("firstChild", &TiltAnimationScript::firstChild)
        .Field("rand", &TiltAnimationScript::rand)
        .Method("DisableAnim", &TiltAnimationScript::DisableAnim);
    types.Add<SlowAnim>("SlowAnim")
        .Field("animation", &SlowAnim::animation)
        .Field("anim", &SlowAnim::anim)
        .Field("Speed", &SlowAnim::Speed);
    types.Add<Cycle_rotation>("Cycle_rotation").Field("DogFinalPosition", &Cycle_rotation::DogFinalPosition);
    types.Add<CheckSpeed>("CheckSpeed");
}
