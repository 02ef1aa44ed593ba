#include "race/Register.h"

#include "race/BombDisposeTimer.h"
#include "race/GuiController.h"
#include "race/LapSystem.h"
#include "race/RaceTimeLimit.h"
#include "race/Start_timer.h"

void RegisterRaceComponents() {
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
    types.Add<RaceTimeLimit>("RaceTimeLimit").Field("secondsByLevel", &RaceTimeLimit::secondsByLevel);
    types.Add<GuiController>("GuiController")
        .Field("Tilt", &GuiController::Tilt)
        .Field("Swap", &GuiController::Swap)
        .Field("GamePlayPanel", &GuiController::GamePlayPanel)
        .Field("PausePanel", &GuiController::PausePanel)
        .Field("GameOverPanel", &GuiController::GameOverPanel)
        .Field("MissionCompletePanel", &GuiController::MissionCompletePanel)
        .Field("loadingPanel", &GuiController::loadingPanel)
        .Field("fad", &GuiController::fad)
        .Field("winText", &GuiController::winText)
        .Field("ObjectivePanel", &GuiController::ObjectivePanel)
        .Field("GO_Gesture", &GuiController::GO_Gesture)
        .Field("missionBonusText", &GuiController::missionBonusText)
        .Field("timeBonusText", &GuiController::timeBonusText)
        .Field("totalScoreText", &GuiController::totalScoreText)
        .Field("gameOverReasonText", &GuiController::gameOverReasonText)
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
