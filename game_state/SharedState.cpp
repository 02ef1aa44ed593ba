/*
 * Ties each shared static to a "Class.field" name in one table that both functions walk:
 * registration hands the names and pointers to the engine's registry, and the reset writes through
 * the same pointers. A value without a row is neither registered nor reset here, so a new static
 * in the header needs a row as well.
 */
#include "game_state/SharedState.h"

#include "platform/engine/Statics.h"

namespace game_state {

namespace {
// `ref` holds a pointer to the static itself, one of several pointer types, so a row never carries
// a copy of the value.
struct Entry {
    const char* name;
    eng::Statics::Ref ref;
};

// One row per shared value, as the game names it.
const Entry kShared[] = {
    {"GuiController.pause", &GuiControllerState::pause},
    {"GuiController.gameOver", &GuiControllerState::gameOver},
    {"GuiController.missionComplete", &GuiControllerState::missionComplete},
    {"GuiController.strGameOverReason", &GuiControllerState::strGameOverReason},
    {"GuiController.isPauseOpen", &GuiControllerState::isPauseOpen},
    {"GuiController.isPauseClose", &GuiControllerState::isPauseClose},
    {"GuiController.gestureLeft", &GuiControllerState::gestureLeft},
    {"GuiController.gestureRight", &GuiControllerState::gestureRight},
    {"GuiController.gestureUp", &GuiControllerState::gestureUp},
    {"Start_timer.padle_anim", &Start_timerState::padle_anim},
    {"Start_timer.start", &Start_timerState::start},
    {"Start_timer.off", &Start_timerState::off},
    {"LapSystem.Lnum", &LapSystemState::Lnum},
    {"Knockout_Cycle.Counter", &Knockout_CycleState::Counter},
    {"Example.speedSwap", &ExampleState::speedSwap},
    {"TouchButtonlogic.speed", &TouchButtonlogicState::speed},
    {"LevelSelection_Script.modeSelection", &LevelSelection_ScriptState::modeSelection},
    {"LevelSelection_Script.loadedLevelName", &LevelSelection_ScriptState::loadedLevelName},
    {"PlayerSelection_Script.BIKEIndex", &PlayerSelection_ScriptState::BIKEIndex},
    {"BikeSelectionScript.BycycleIndex", &BikeSelectionScriptState::BycycleIndex},
    {"buyPopUP.BIKECost", &buyPopUPState::BIKECost},
    {"MissionComplete.missionCompleteBonus", &MissionCompleteState::missionCompleteBonus},
    {"BombDisposeTimer.activationTime", &BombDisposeTimerState::activationTime},
    {"BombDisposeTimer.noOfDetections", &BombDisposeTimerState::noOfDetections},
    {"ActiveObjects.activewait", &ActiveObjectsState::activewait},
    {"RateUs_Script.counterRate", &RateUs_ScriptState::counterRate},
};
}  // namespace

void RegisterSharedState() {
    for (const auto& e : kShared) eng::Statics::Global().Add(e.name, e.ref);
}

void ResetSharedState() {
    // The empty braces give whatever type the row points at its zero value: false, 0, 0.f, or an
    // optional holding no string at all, which readers can tell from an empty string.
    for (const auto& e : kShared)
        std::visit([](auto* p) { *p = {}; }, e.ref);
}

}  // namespace game_state
