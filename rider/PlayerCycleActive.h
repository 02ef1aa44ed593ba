#pragma once
#include <vector>

#include "platform/ComponentKit.h"

// Shows the bike model chosen in the bike shop; the scene keeps all of them hidden.
class PlayerCycleActive : public eng::Component {
public:
    std::vector<eng::SceneObject*> PlayerCycle;  // one per bike, in the shop's order

    void Wake() override;
};
