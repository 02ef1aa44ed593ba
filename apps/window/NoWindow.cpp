#include <cstdio>

#include "apps/Commands.h"

// The build without the window (CADENCE_WINDOW off) still answers, and says how to play.
int RunWindow(int, char**) {
    std::fprintf(stderr,
                 "cadence: this build has no window (configured with CADENCE_WINDOW=OFF).\n"
                 "  Run the game headless with `cadence sim`, or rebuild with -DCADENCE_WINDOW=ON.\n");
    return 2;
}
