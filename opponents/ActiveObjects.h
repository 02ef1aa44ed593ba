#pragma once
#include <vector>

#include "game_state/SharedState.h"
#include "platform/ComponentKit.h"

// The race intro's start: places the hidden player and the intro camera at the level's start, and once the
// shared flag says the intro may end, reveals the player and the in-race objects after a delay.
class ActiveObjects : public eng::Component, public ActiveObjectsState {
public:
    float delayTime = 0.f;
    std::vector<eng::SceneObject*> startScene;  // intro objects; the first is hidden at the reveal
    std::vector<eng::SceneObject*> playerPos;   // the player's start marker per level
    std::vector<eng::SceneObject*> initCamPos;  // the intro camera's start marker per level
    eng::SceneObject* initialCamera = nullptr;
    eng::SceneObject* gamePlay = nullptr;
    eng::SceneObject* player = nullptr;

    void Begin() override;
    void Tick() override;

private:
    eng::Sequence wait1();
    void PlaceAtMarker(eng::SceneObject* o, const std::vector<eng::SceneObject*>& markers, const char* list, int level);
    bool once = false;
};
