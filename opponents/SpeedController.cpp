/*
 * Picks the bike's forward speed limit once, at the start, by walking a table of riders until one
 * is shown in the scene tree.
 */
#include "opponents/SpeedController.h"

#include "platform/engine/Engine.h"
#include "platform/vehicle/BikeController.h"

namespace {
struct RiderLimit {
    eng::SceneObject* SpeedController::*rider;
    float forwardSpeedLimit;
    const char* logLine;
};

// In the order they are looked at: the first shown rider decides.
constexpr RiderLimit kRiderLimits[] = {
    {&SpeedController::player1, 20.f, "Player1"},
    {&SpeedController::player2, 22.f, "Player2"},
    {&SpeedController::player3, 24.f, "Player3"},
    {&SpeedController::player4, 26.f, "Player4"},
};
}  // namespace

void SpeedController::Begin() {
    // With player1 hidden and both player2 and player4 shown, the limit is 22 and player4 is not
    // looked at. With no rider shown, the bike keeps its limit.
    for (const auto& row : kRiderLimits) {
        eng::SceneObject* rider = this->*row.rider;
        if (!rider || !rider->shownInTree()) continue;
        if (bikeControl) bikeControl->SetMaxForwardSpeed(row.forwardSpeedLimit);
        else Log("SpeedController on \"" + object().Path() + "\": no bikeControl set");
        Log(row.logLine);
        return;
    }
}
