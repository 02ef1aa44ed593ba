#pragma once
#include "platform/engine/Math.h"

namespace eng {

class Camera;

// A component that decides whether a press at a screen point counts for its object.
class HitFilter {
public:
    virtual ~HitFilter() = default;
    virtual bool AcceptsHitAt(Vec2 screenPoint, Camera* eventCamera) = 0;
};

}  // namespace eng
