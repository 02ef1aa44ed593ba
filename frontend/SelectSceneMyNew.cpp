/*
 * Each button stores the scene name first, then shows the loading screen, which reads that name
 * before loading.
 */
#include "frontend/SelectSceneMyNew.h"

#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"

void SelectSceneMyNew::Scen1() {
    LevelSelection_ScriptState::loadedLevelName = "GamePlay";
    eng::Show(loading);
}

void SelectSceneMyNew::Scen2() {
    LevelSelection_ScriptState::loadedLevelName = "GamePlay1";
    eng::Show(loading);
}
