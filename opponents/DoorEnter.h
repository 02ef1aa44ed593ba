#pragma once
#include "platform/ComponentKit.h"

// Removes the start gate once the player rides into this trigger.
class DoorEnter : public eng::Component {
public:
    void TriggerEntered(eng::Collider& other) override;
};
