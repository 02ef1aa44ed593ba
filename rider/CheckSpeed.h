#pragma once
#include "platform/ComponentKit.h"

// Runs or idles the character tagged "Cat" by whether this object moved along x since the last frame.
class CheckSpeed : public eng::Component {
public:
    void Begin() override;
    void Tick() override;

private:
    float curPos = 0.f;
    float lastPos = 0.f;
    eng::Animation* CatPlayer = nullptr;
};
