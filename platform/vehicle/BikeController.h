#pragma once
#include "platform/engine/Engine.h"

namespace eng {

// The bike of the vehicle kit, as far as the game uses it: a forward speed limit in the kit's speed unit (km/h).
class BikeController : public Component {
public:
    float maxForwardSpeed = 30.f;
    void SetMaxForwardSpeed(float v) { maxForwardSpeed = v; }
};

inline void RegisterVehicleComponents() {
    TypeRegistry::Global().Add<BikeController>("BikeController").Field("maxForwardSpeed", &BikeController::maxForwardSpeed);
}

}  // namespace eng
