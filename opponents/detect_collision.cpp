#include "opponents/detect_collision.h"

#include "game_state/SharedState.h"

void detect_collision::OnTriggerEnter(eng::Collider& other) {
    const eng::GameObject& body = other.gameObject();
    if (!body.CompareTag("bodies")) return;
    if (GuiControllerState::missionComplete || GuiControllerState::gameOver) return;
    LapSystemState::Lnum += 1;
    DebugLog("name" + body.name());
}
