#pragma once
#include "platform/ComponentKit.h"

// Sets the bike's forward speed limit by which of four rider objects is shown.
class SpeedController : public eng::Component {
public:
    eng::SceneObject* player1 = nullptr;
    eng::SceneObject* player2 = nullptr;
    eng::SceneObject* player3 = nullptr;
    eng::SceneObject* player4 = nullptr;
    eng::BikeController* bikeControl = nullptr;

    void Begin() override;
};
