/*
 * Registers the countdown, lap, timer and time limit components without the flow controller, whose
 * header is not included here. No field carries a Required or AtLeast demand, so an unset field is
 * met only by the checks the component itself makes at run time.
 */
#include "race/BombDisposeTimer.h"
#include "race/LapSystem.h"
#include "race/RaceTimeLimit.h"
#include "race/Register.h"
#include "race/Start_timer.h"

void RegisterRaceCore() {
    auto& types = eng::TypeRegistry::Global();
    types.Add<Start_timer>("Start_timer")
        .Field("originalWidth", &Start_timer::originalWidth)
        .Field("originalHeight", &Start_timer::originalHeight)
        .Field("scale", &Start_timer::scale)
        .Field("font", &Start_timer::font)
        .Field("hidetimer", &Start_timer::hidetimer)
        .Field("PlayerCycle", &Start_timer::PlayerCycle)
        .Field("btntexture", &Start_timer::btntexture)
        .Method("off_time", &Start_timer::off_time);
    // A null Lapcounter only makes ShowLapCounter return early; the crossing logic does not use
    // it.
    types.Add<LapSystem>("LapSystem")
        .Field("Lap", &LapSystem::Lap)
        .Field("Lapcounter", &LapSystem::Lapcounter);
    types.Add<BombDisposeTimer>("BombDisposeTimer")
        .Field("countdownTotalText", &BombDisposeTimer::countdownTotalText)
        .Field("sound", &BombDisposeTimer::sound)
        .Field("hurryUpSound", &BombDisposeTimer::hurryUpSound)
        .Field("timeUpSound", &BombDisposeTimer::timeUpSound)
        .Field("soundController", &BombDisposeTimer::soundController)
        .Field("hurryUpAudioPlayOnce", &BombDisposeTimer::hurryUpAudioPlayOnce)
        .Field("timeUpAudioPlayOnce", &BombDisposeTimer::timeUpAudioPlayOnce);
    // An empty table gets through to Wake, which logs it and leaves activationTime unchanged.
    types.Add<RaceTimeLimit>("RaceTimeLimit").Field("secondsByLevel", &RaceTimeLimit::secondsByLevel);
}
