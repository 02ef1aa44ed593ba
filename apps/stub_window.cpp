/*
 * Prints that window is not built and returns 2, ignoring its arguments.
 */
#include <cstdio>

#include "apps/Commands.h"

int RunWindow(int, char**) {
    std::fprintf(stderr, "cadence: 'window' is not built in this version\n");
    return 2;
}
