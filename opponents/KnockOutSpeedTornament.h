#pragma once
#include "platform/ComponentKit.h"

// Gives the opponents of the current tournament round their speeds, once, when the race scene starts.
class KnockOutSpeedTornament : public eng::Component {
public:
    void Begin() override;
};
