#pragma once
#include "platform/engine/Engine.h"

// Turns a display object back and forth between two fixed orientations every 3 s.
class Cycle_rotation : public eng::Component {
public:
    eng::GameObject* DogFinalPosition = nullptr;

    void Start() override;

private:
    eng::Routine resetpos();
    void Turn(const eng::Vec3& euler);
};
