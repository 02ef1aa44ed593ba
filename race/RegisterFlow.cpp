/*
 * Registers the race flow controller alone, in one chained call that binds its public fields and
 * methods to strings. The state it keeps privately, such as addCall and isMissionCompleteApear, is
 * given no name here.
 */
#include "race/GuiController.h"
#include "race/Register.h"

void RegisterRaceFlow() {
    // Each Field and Method call continues the entry that Add opened, so the chain must begin with
    // Add. GO_Gesture has no minimum length here, although its slots 0, 1 and 2 stand for left,
    // right and up, so a shorter list lacks a hint.
    eng::TypeRegistry::Global()
        .Add<GuiController>("GuiController")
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
