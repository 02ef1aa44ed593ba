// `cadence bench peer`: plays the peer scene (bench/peer) and prints what it took and what it counted.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "apps/Commands.h"
#include "bench/peer/PeerScene.h"

namespace {

const char* const kUsage =
    "usage: cadence bench peer [--frames N]\n"
    "\n"
    "Plays the peer scene (a 16-node path, 6 riders with triggers, a finish line, 3 lap markers, 100 spinning\n"
    "coins, repeating calls and saved keys) for N logic frames at 30 a second (default 30000), on this thread,\n"
    "and prints the wall time, frames per second, times real time and the counts the scene kept.\n";

}  // namespace

// Parses the whole command line before the scene is run, so a bad argument is reported without
// waiting for a benchmark. A repeated --frames overrides the one before it.
int RunBench(int argc, char** argv) {
    // Testing argc first keeps argv[1] from being read when it is absent. A missing name is an
    // error, with usage on stderr and status 2; requested help goes to stdout with status 0.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        (argc < 2 ? std::cerr : std::cout) << kUsage;
        return argc < 2 ? 2 : 0;
    }
    if (std::strcmp(argv[1], "peer") != 0) {
        std::cerr << "cadence bench: unknown benchmark \"" << argv[1] << "\"\n" << kUsage;
        return 2;
    }
    long frames = peer::kFrames;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            const char* v = argv[++i];
            char* end = nullptr;
            // strtol sets errno on overflow but does not clear it on success, so an old value
            // would look like a failure.
            errno = 0;
            const long n = std::strtol(v, &end, 10);
            // Rejects an empty value, trailing text such as the x in "300x", a number too large
            // for long, and anything below 1.
            if (!*v || *end || errno || n < 1) {
                std::cerr << "cadence bench: --frames needs a whole number above 0, got \"" << v << "\"\n";
                return 2;
            }
            frames = n;
        } else {
            std::cerr << "cadence bench: unknown flag \"" << argv[i] << "\"\n" << kUsage;
            return 2;
        }
    }
    std::cout << peer::Describe(peer::RunPeerScene(frames));
    return 0;
}
