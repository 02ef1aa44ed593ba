#pragma once
#include "platform/ComponentKit.h"

// Lean and trick animations for the track's zones: a zone's name says which one plays, for a short while.
class TiltAnimationScript : public eng::Component {
public:
    eng::Transform* firstChild = nullptr;  // the rider model whose animator gets the flags
    int rand = 0;                          // the last trick draw, 0 to 3

    void TriggerEntered(eng::Collider& other) override;
    void DisableAnim();
};
