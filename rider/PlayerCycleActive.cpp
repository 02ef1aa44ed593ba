#include "rider/PlayerCycleActive.h"

#include <string>

#include "frontend/BikeSelectionScript.h"

void PlayerCycleActive::Awake() {
    const int bike = BikeSelectionScript::BycycleIndex;
    if (bike < 0 || bike >= static_cast<int>(PlayerCycle.size()) || !PlayerCycle[bike]) {
        DebugLog("PlayerCycleActive on \"" + gameObject().Path() + "\": no bike model for bike " + std::to_string(bike));
        return;
    }
    PlayerCycle[bike]->SetActive(true);
}
