#pragma once
#include "platform/ComponentKit.h"

// Ends the race intro at the countdown's "GO": without it nothing would let the intro reveal the player.
class IntroEndAtGo : public eng::Component {
public:
    void Tick() override;
};
