#pragma once
#include "platform/ComponentKit.h"

// Writes the chosen race mode into the text on its own object when it starts.
class showLevelName : public eng::Component {
public:
    void Begin() override;
};
