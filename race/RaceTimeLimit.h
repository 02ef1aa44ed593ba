#pragma once
#include <vector>

#include "game_state/SharedState.h"
#include "platform/ComponentKit.h"

// Gives the race's time limit its start value from a per-level table, as the scene wakes: before the time
// limit's first frame, so it never counts down what the previous race left over.
class RaceTimeLimit : public eng::Component {
public:
    // Seconds per level, indexed by the saved "SelectLevel"; levels past the end use the last entry.
    std::vector<float> secondsByLevel;

    void Wake() override;
};
