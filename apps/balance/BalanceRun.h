#pragma once
// One race of the balance table: a race scene loaded straight into the given mode, round and level, the player
// tapping at a steady rate from the first frame, run until the race is won or lost.
#include <string>

#include "apps/game/GameSetup.h"

namespace balance {

struct RaceSetup {
    std::string scene;  // "GamePlay" or "GamePlay1"
    std::string mode;   // "QuickRace" or "Tournament"
    int round = 0;      // tournament round 1..5
    int laps = 1;       // quick race: 1 or 2 (drawn by the game; the run picks a seed that draws it)
    int level = 0;      // "SelectLevel"
};

struct RaceResult {
    bool won = false;
    bool timeOver = false;   // lost because the clock ran out
    float raceSeconds = 0;   // from "GO" to the result
    float timeLeft = 0;      // on the clock at the result
};

// Runs the race at `tapsPerSecond`; throws std::runtime_error if no seed draws the wanted laps.
RaceResult RunRace(cadence::GameSetup& game, const RaceSetup& race, double tapsPerSecond);

}  // namespace balance
