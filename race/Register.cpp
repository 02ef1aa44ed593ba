/*
 * Describes the race components to the engine's global type registry by string: a type name, then
 * the fields and methods listed under it. The strings are separate from the C++ members they are
 * bound to, so renaming a member leaves its string as it was. Required and AtLeast add demands on
 * the wiring, while the components' own code still checks for null or empty values in places.
 */
#include "race/Register.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/ui/Ui.h"
#include "race/BombDisposeTimer.h"
#include "race/GuiController.h"
#include "race/LapSystem.h"
#include "race/RaceTimeLimit.h"
#include "race/Start_timer.h"

void RegisterRaceComponents() {
    auto& types = eng::TypeRegistry::Global();
    // Values given for hidetimer, PlayerCycle and scale do not last: Begin resets the first two
    // and DrawGui recomputes scale from the screen size. originalWidth and originalHeight are
    // divisors there, so they must not be zero. The name off_time has to equal the string DrawGui
    // passes to CallLater.
    types.Add<Start_timer>("Start_timer")
        .Field("originalWidth", &Start_timer::originalWidth)
        .Field("originalHeight", &Start_timer::originalHeight)
        .Field("scale", &Start_timer::scale)
        .Field("font", &Start_timer::font)
        .Field("hidetimer", &Start_timer::hidetimer)
        .Field("PlayerCycle", &Start_timer::PlayerCycle)
        .Field("btntexture", &Start_timer::btntexture).Required()
        .Method("off_time", &Start_timer::off_time);
    // In a quick race Lap is compared for equality with a drawn count of 1 or 2, so a start value
    // of 3 would never meet it and no crossing would decide the race.
    types.Add<LapSystem>("LapSystem")
        .Field("Lap", &LapSystem::Lap)
        .Field("Lapcounter", &LapSystem::Lapcounter).Required();
    types.Add<BombDisposeTimer>("BombDisposeTimer")
        .Field("countdownTotalText", &BombDisposeTimer::countdownTotalText).Required()
        .Field("sound", &BombDisposeTimer::sound)
        .Field("hurryUpSound", &BombDisposeTimer::hurryUpSound)
        .Field("timeUpSound", &BombDisposeTimer::timeUpSound)
        .Field("soundController", &BombDisposeTimer::soundController)
        .Field("hurryUpAudioPlayOnce", &BombDisposeTimer::hurryUpAudioPlayOnce)
        .Field("timeUpAudioPlayOnce", &BombDisposeTimer::timeUpAudioPlayOnce);
    // The minimum of one entry matches RaceTimeLimit::Wake, which sets no limit from an empty
    // table.
    types.Add<RaceTimeLimit>("RaceTimeLimit")
        .Field("secondsByLevel", &RaceTimeLimit::secondsByLevel)
        .AtLeast(1, "the time limit of the first level");
    // Tilt, Swap and ObjectivePanel carry no Required mark, unlike the other object pointers.
    types.Add<GuiController>("GuiController")
        .Field("Tilt", &GuiController::Tilt)
        .Field("Swap", &GuiController::Swap)
        .Field("GamePlayPanel", &GuiController::GamePlayPanel).Required()
        .Field("PausePanel", &GuiController::PausePanel).Required()
        .Field("GameOverPanel", &GuiController::GameOverPanel).Required()
        .Field("MissionCompletePanel", &GuiController::MissionCompletePanel).Required()
        .Field("loadingPanel", &GuiController::loadingPanel).Required()
        .Field("fad", &GuiController::fad).Required()
        .Field("winText", &GuiController::winText).Required()
        .Field("ObjectivePanel", &GuiController::ObjectivePanel)
        .Field("GO_Gesture", &GuiController::GO_Gesture).Required()
        .AtLeast(3, "the swipe hints left, right and up")
        .Field("missionBonusText", &GuiController::missionBonusText).Required()
        .Field("timeBonusText", &GuiController::timeBonusText).Required()
        .Field("totalScoreText", &GuiController::totalScoreText).Required()
        .Field("gameOverReasonText", &GuiController::gameOverReasonText).Required()
        .Field("letterPause", &GuiController::letterPause)
        .Field("message", &GuiController::message)
        .Field("currentWord", &GuiController::currentWord)
        .Field("typingSound", &GuiController::typingSound)
        .Method("BtnController", &GuiController::BtnController)
        .Method("GameManager", &GuiController::GameManager)
        .Method("MissionCompleteDialogueApear", &GuiController::MissionCompleteDialogueApear)
        .Method("GestureRecognation", &GuiController::GestureRecognation)
        .Method("startGesture", &GuiController::startGesture)
        .Method("DisableUp", &GuiController::DisableUp);
}
