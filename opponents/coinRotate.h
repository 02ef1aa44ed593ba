#pragma once
#include "platform/ComponentKit.h"

// Spins a coin about its own axes; the coin's collider becomes a trigger so it stops no rider.
class coinRotate : public eng::Component {
public:
    float myRotationSpeed = 180.f;  // degrees per second
    bool isRotateX = false;
    bool isRotateY = false;
    bool isRotateZ = false;

    void Begin() override;
    void Tick() override;

private:
    int posOrNeg = -1;
};
