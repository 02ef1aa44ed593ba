#pragma once
#include "platform/ComponentKit.h"

// A lap marker on the course: each entry of the player's cycle adds a completed lap.
class detect_collision : public eng::Component {
public:
    void TriggerEntered(eng::Collider& other) override;
};
