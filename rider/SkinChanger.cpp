/*
 * Begin puts the material at the shared rider index on the mesh found under the object; with no
 * mesh or no such index it logs and changes nothing.
 */
#include "rider/SkinChanger.h"

#include <string>

#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"

void SkinChanger::Begin() {
    const int rider = PlayerSelection_ScriptState::BIKEIndex;
    auto* mesh = object().FindInChildren<eng::MeshRenderer>();
    if (!mesh || rider < 0 || rider >= static_cast<int>(Clothes.size())) {
        Log("SkinChanger on \"" + object().Path() + "\": " +
                 (mesh ? "no clothes for rider " + std::to_string(rider) : std::string("no rider mesh")));
        return;
    }
    mesh->material = Clothes[rider];
}
