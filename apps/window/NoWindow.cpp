#include <cstdio>

#include "apps/Commands.h"

// The build without the window (CADENCE_WINDOW off) still answers, and says how to play.
int RunWindow(int, char**) {
    std::fprintf(stderr,
                 "cadence: this build has no window (configured with CADENCE_WINDOW=OFF).\n"
                 "  From the project's folder, play headless from a script:\n"
                 "    scripts/play.sh sim --script tests/scenarios/quick_race_win.sim\n"
                 "  or play in a window: scripts/play.sh (its release build has the window).\n");
    return 2;
}
