/*
 * Marks the current rider's key in the store on each tick, while the button handlers pick a race
 * mode and switch panels. Both modes set the same level name and differ in modeSelection and the
 * panel shown next.
 */
#include "frontend/LevelSelection_Script.h"

#include <iterator>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/store/Store.h"

namespace {
// "GO" + (rider index + 1), by rider index.
constexpr std::string_view kGoKeys[] = {"GO1", "GO2", "GO3", "GO4", "GO5"};
constexpr int kLoggedRider = 2;
}  // namespace

void LevelSelection_Script::Tick() {
    const int rider = PlayerSelection_ScriptState::BIKEIndex;
    // Indices 0 to 4 map to "GO1" to "GO5"; any other index writes nothing and stays off the
    // array.
    if (rider < 0 || rider >= static_cast<int>(std::size(kGoKeys))) return;
    engine().store().SetInt(kGoKeys[rider], 1);
    if (rider == kLoggedRider) Log("eade");
}

void LevelSelection_Script::QuickRace() {
    modeSelection = "QuickRace";
    loadedLevelName = "GamePlay";
    eng::Show(loading);
    eng::Hide(SelectMode);
}

void LevelSelection_Script::Tournament() {
    modeSelection = "Tournament";
    loadedLevelName = "GamePlay";
    eng::Show(Tourni);
    eng::Hide(SelectMode);
}

void LevelSelection_Script::Back() {
    eng::Show(DogSelection);
    eng::Hide(&object());
    eng::Show(selectionbikes);
}
