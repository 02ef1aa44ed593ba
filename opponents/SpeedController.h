#pragma once
#include "platform/engine/Engine.h"
#include "platform/vehicle/BikeController.h"

// Sets the bike's forward speed limit by which of four rider objects is shown.
class SpeedController : public eng::Component {
public:
    eng::GameObject* player1 = nullptr;
    eng::GameObject* player2 = nullptr;
    eng::GameObject* player3 = nullptr;
    eng::GameObject* player4 = nullptr;
    eng::BikeController* bikeControl = nullptr;

    void Start() override;
};
