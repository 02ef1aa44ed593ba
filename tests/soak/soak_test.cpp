// Races back to back in one game, as a player who never closes it: quick races and tournament rounds on both
// tracks, won and lost. Resident memory after the last race stays within 5% of that after race 10.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "apps/balance/BalanceRun.h"
#include "apps/commands/HeadlessHost.h"

namespace {

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

struct SoakRace {
    balance::RaceSetup setup;
    double taps;
    bool won;
};

// Won at 12 taps a second, lost without pedalling (round 3 needs 16).
const SoakRace kRaces[] = {
    {{"GamePlay", "QuickRace", 0, 1, 0}, 12, true},   {{"GamePlay1", "QuickRace", 0, 1, 0}, 0, false},
    {{"GamePlay", "Tournament", 1, 1, 0}, 12, true},  {{"GamePlay", "Tournament", 3, 1, 2}, 12, false},
    {{"GamePlay1", "QuickRace", 0, 2, 5}, 12, true},  {{"GamePlay", "Tournament", 2, 1, 1}, 0, false},
};

TEST(Soak, RacesBackToBackKeepMemorySteady) {
    const char* env = std::getenv("CADENCE_SOAK_RACES");
    const int races = env && *env ? std::atoi(env) : 12;
    cadence::GameOptions options;  // no data directory: the keys stay in memory
    cadence::GameSetup game(options);
    cmd::FillNothing(game.ads());
    long afterTenth = 0;
    for (int n = 1; n <= races; ++n) {
        const SoakRace& race = kRaces[(n - 1) % std::size(kRaces)];
        const balance::RaceResult r = balance::RunRace(game, race.setup, race.taps);
        ASSERT_EQ(r.won, race.won) << "race " << n << " on " << race.setup.scene << ", " << race.setup.mode;
        if (n == 10) afterTenth = ResidentBytes();
        if (n == 10 || n % 100 == 0 || n == races)
            std::cout << "after race " << n << ": " << ResidentBytes() / 1024 << " KiB resident\n" << std::flush;
    }
    if (races <= 10) return;
    const long last = ResidentBytes();
    RecordProperty("resident_kib_after_race_10", std::to_string(afterTenth / 1024));
    RecordProperty("resident_kib_at_the_end", std::to_string(last / 1024));
    EXPECT_LE(last, afterTenth + afterTenth / 20) << "after race 10: " << afterTenth / 1024 << " KiB, after race "
                                                  << races << ": " << last / 1024 << " KiB";
}

}  // namespace
