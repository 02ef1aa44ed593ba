/*
 * Looks up the saved level's entry in a table of seconds on wake and writes it to the shared
 * activationTime.
 */
#include "race/RaceTimeLimit.h"

#include <algorithm>

#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"

void RaceTimeLimit::Wake() {
    if (secondsByLevel.empty()) {
        Log("RaceTimeLimit on \"" + object().Path() + "\": secondsByLevel is empty, the time limit is not set");
        return;
    }
    // Needs a non-empty table, or last would be -1 and std::clamp's bounds would cross.
    const int last = static_cast<int>(secondsByLevel.size()) - 1;
    const int level = std::clamp(engine().store().GetInt("SelectLevel"), 0, last);
    BombDisposeTimerState::activationTime = secondsByLevel[static_cast<std::size_t>(level)];
}
