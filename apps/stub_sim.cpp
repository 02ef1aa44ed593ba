/*
 * Prints that sim is not built and returns 2, ignoring its arguments.
 */
#include <cstdio>

#include "apps/Commands.h"

int RunSim(int, char**) {
    std::fprintf(stderr, "cadence: 'sim' is not built in this version\n");
    return 2;
}
