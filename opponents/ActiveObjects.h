#pragma once
#include <vector>

#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"

// The race intro's start: places the hidden player and the intro camera at the level's start, and once the
// shared flag says the intro may end, reveals the player and the in-race objects after a delay.
class ActiveObjects : public eng::Component, public ActiveObjectsState {
public:
    float delayTime = 0.f;
    std::vector<eng::GameObject*> startScene;  // intro objects; the first is hidden at the reveal
    std::vector<eng::GameObject*> playerPos;   // the player's start marker per level
    std::vector<eng::GameObject*> initCamPos;  // the intro camera's start marker per level
    eng::GameObject* initialCamera = nullptr;
    eng::GameObject* gamePlay = nullptr;
    eng::GameObject* player = nullptr;

    void Start() override;
    void Update() override;

private:
    eng::Routine wait1();
    void PlaceAtMarker(eng::GameObject* o, const std::vector<eng::GameObject*>& markers, const char* list, int level);
    bool once = false;
};
