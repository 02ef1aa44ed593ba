/*
 * Adds one to the shared lap count when a collider tagged "bodies" enters, unless the race is
 * already decided.
 */
#include "opponents/detect_collision.h"

#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"

void detect_collision::TriggerEntered(eng::Collider& other) {
    const eng::SceneObject& body = other.object();
    if (!body.HasTag("bodies")) return;
    if (GuiControllerState::missionComplete || GuiControllerState::gameOver) return;
    LapSystemState::Lnum += 1;
    Log("name" + body.name());
}
