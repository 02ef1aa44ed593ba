/*
 * Prints that balance is not built and returns 2, ignoring its arguments.
 */
#include <cstdio>

#include "apps/Commands.h"

int RunBalance(int, char**) {
    std::fprintf(stderr, "cadence: 'balance' is not built in this version\n");
    return 2;
}
