#include "frontend/SelectSceneMyNew.h"

#include "frontend/LevelSelection_Script.h"

void SelectSceneMyNew::Scen1() {
    LevelSelection_Script::loadedLevelName = "GamePlay";
    eng::Show(loading);
}

void SelectSceneMyNew::Scen2() {
    LevelSelection_Script::loadedLevelName = "GamePlay1";
    eng::Show(loading);
}
