#pragma once
#include "platform/ComponentKit.h"

// Turns a display object back and forth between two fixed orientations every 3 s.
class Cycle_rotation : public eng::Component {
public:
    eng::SceneObject* DogFinalPosition = nullptr;

    void Begin() override;

private:
    eng::Sequence resetpos();
    void Turn(const eng::Vec3& euler);
};
