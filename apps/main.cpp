/*
 * Picks the mode from the first argument; a subcommand gets argv shifted by one, its name as
 * argv[0].
 */
#include <cstring>

#include "apps/Commands.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "sim") == 0) return RunSim(argc - 1, argv + 1);
    if (argc > 1 && std::strcmp(argv[1], "balance") == 0) return RunBalance(argc - 1, argv + 1);
    if (argc > 1 && std::strcmp(argv[1], "bench") == 0) return RunBench(argc - 1, argv + 1);
    return RunWindow(argc, argv);
}
