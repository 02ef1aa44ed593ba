/*
 * Wake shows the one model at the shared bike index; an index outside the list or an empty slot is
 * logged and nothing is shown.
 */
#include "rider/PlayerCycleActive.h"

#include <string>

#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"

void PlayerCycleActive::Wake() {
    const int bike = BikeSelectionScriptState::BycycleIndex;
    if (bike < 0 || bike >= static_cast<int>(PlayerCycle.size()) || !PlayerCycle[bike]) {
        Log("PlayerCycleActive on \"" + object().Path() + "\": no bike model for bike " + std::to_string(bike));
        return;
    }
    PlayerCycle[bike]->SetShown(true);
}
