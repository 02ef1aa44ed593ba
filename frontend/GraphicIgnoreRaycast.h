#pragma once
#include "platform/ComponentKit.h"
#include "platform/ui/HitFilter.h"

// Makes its UI element transparent to touches: it is still drawn, but presses pass to whatever lies beneath.
class GraphicIgnoreRaycast : public eng::Component, public eng::HitFilter {
public:
    bool AcceptsHitAt(eng::Vec2 screenPoint, eng::Camera* eventCamera) override;
};
