/*
 * Sets up the race intro and ends it once. Begin shows the intro camera, hides the player and
 * moves both to the chosen level's markers; Tick then waits for the shared activewait flag and
 * starts wait1, which swaps the views after delayTime.
 */
#include "opponents/ActiveObjects.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/store/Store.h"

void ActiveObjects::Begin() {
    eng::Show(initialCamera, true);
    eng::Show(player, false);
    // The flag is static and outlives this component, so a true left by an earlier race would end
    // the new intro at once.
    activewait = false;
    const int level = engine().store().GetInt("SelectLevel");
    PlaceAtMarker(player, playerPos, "playerPos", level);
    PlaceAtMarker(initialCamera, initCamPos, "initCamPos", level);
}

void ActiveObjects::PlaceAtMarker(eng::SceneObject* o, const std::vector<eng::SceneObject*>& markers, const char* list,
                                  int level) {
    if (!o) return;
    if (level < 0 || level >= static_cast<int>(markers.size()) || !markers[level]) {
        Log("ActiveObjects on \"" + object().Path() + "\": no " + list + " marker for level " +
                 std::to_string(level));
        return;
    }
    const eng::Transform& marker = markers[level]->transform;
    o->transform.setPosition(marker.position());
    o->transform.setLocalRotation(marker.localRotation());
}

void ActiveObjects::Tick() {
    if (!activewait || once) return;
    // Set before the sequence starts: activewait stays true, so later frames would otherwise start
    // wait1 again.
    once = true;
    RunSequence(wait1());
}

eng::Sequence ActiveObjects::wait1() {
    co_await eng::Wait{delayTime};
    if (!startScene.empty()) eng::Show(startScene[0], false);
    eng::Show(initialCamera, false);
    eng::Show(player, true);
    eng::Show(gamePlay, true);
}
