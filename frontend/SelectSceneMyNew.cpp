#include "frontend/SelectSceneMyNew.h"

#include "frontend/LevelSelection_Script.h"
#include "frontend/MenuObjects.h"

void SelectSceneMyNew::Scen1() {
    LevelSelection_Script::loadedLevelName = "GamePlay";
    menu::Show(loading);
}

void SelectSceneMyNew::Scen2() {
    LevelSelection_Script::loadedLevelName = "GamePlay1";
    menu::Show(loading);
}
