// `cadence balance`: every race of the shipped content at 0 to 20 taps a second, as a table (and a plot).
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "apps/Commands.h"
#include "apps/balance/BalanceRun.h"
#include "apps/balance/BalancePlot.h"
#include "apps/commands/HeadlessHost.h"

namespace balance {

namespace {

struct RaceRow {
    const char* label;
    RaceSetup setup;  // scene filled in per track
};

// The races of each track: the quick race of both lengths on a fresh install's level, each tournament round on the
// level a player reaches it with by winning every round, and the quick race on the two levels whose clock is short.
const RaceRow kRaces[] = {
    {"quick race, 1 lap", {"", "QuickRace", 0, 1, 0}},
    {"quick race, 2 laps", {"", "QuickRace", 0, 2, 0}},
    {"round 1", {"", "Tournament", 1, 1, 0}},
    {"round 2", {"", "Tournament", 2, 1, 1}},
    {"quarter final", {"", "Tournament", 3, 1, 2}},
    {"semi final", {"", "Tournament", 4, 1, 3}},
    {"final", {"", "Tournament", 5, 1, 4}},
    {"quick race, 1 lap, level 5", {"", "QuickRace", 0, 1, 5}},
    {"quick race, 2 laps, level 5", {"", "QuickRace", 0, 2, 5}},
    {"quick race, 1 lap, level 6", {"", "QuickRace", 0, 1, 6}},
    {"quick race, 2 laps, level 6", {"", "QuickRace", 0, 2, 6}},
    {"quick race, 1 lap, level 7", {"", "QuickRace", 0, 1, 7}},
    {"quick race, 2 laps, level 7", {"", "QuickRace", 0, 2, 7}},
};
const char* const kTracks[] = {"GamePlay", "GamePlay1"};

const char* const kUsage = "usage: cadence balance [--plot FILE.png] [--max-rate N | --rates A,B,...] [--track SCENE]\n";

// "0,5,16" -> {0, 5, 16}; empty on a malformed list.
std::vector<int> ParseRates(const std::string& text) {
    std::vector<int> rates;
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t comma = text.find(',', from);
        const std::string item = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        char* end = nullptr;
        const long v = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end || v < 0 || v > 60) return {};
        rates.push_back(static_cast<int>(v));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return rates;
}

}  // namespace

int Run(int argc, char** argv) {
    std::string plotFile;
    std::vector<int> rates;
    for (int r = 0; r <= 20; ++r) rates.push_back(r);
    std::vector<std::string> tracks(std::begin(kTracks), std::end(kTracks));
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--plot" && hasValue) {
            plotFile = argv[++i];
        } else if (a == "--max-rate" && hasValue) {
            const int max = std::atoi(argv[++i]);
            rates.clear();
            for (int r = 0; r <= max && max <= 60; ++r) rates.push_back(r);
        } else if (a == "--rates" && hasValue) {
            rates = ParseRates(argv[++i]);
        } else if (a == "--track" && hasValue) {
            tracks = {argv[++i]};
        } else {
            rates.clear();
            break;
        }
    }
    if (rates.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    cadence::GameOptions options;
    options.dataDir.clear();  // the table never touches a player's saved keys
    try {
        cadence::GameSetup game(options);
        cmd::FillNothing(game.ads());
        std::vector<PlotSeries> series;
        std::printf("%-10s %-28s %5s  %-5s %8s %9s\n", "track", "race", "taps", "", "race s", "clock s");
        struct Summary {
            std::string track, race;
            int minWin = -1;
            RaceResult atMin;
        };
        std::vector<Summary> summary;
        for (const std::string& trackName : tracks) {
            const char* track = trackName.c_str();
            for (const auto& row : kRaces) {
                RaceSetup setup = row.setup;
                setup.scene = track;
                PlotSeries s{std::string(track) + ", " + row.label, {}};
                Summary sum{track, row.label, -1, {}};
                for (int rate : rates) {
                    const RaceResult r = RunRace(game, setup, rate);
                    std::printf("%-10s %-28s %5d  %-5s %8.1f %9.1f\n", track, row.label, rate,
                                r.won ? "won" : r.timeOver ? "time" : "lost", r.raceSeconds, r.timeLeft);
                    s.points.push_back({rate, r.won, r.raceSeconds, r.timeLeft});
                    if (r.won && sum.minWin < 0) sum = {track, row.label, rate, r};
                }
                series.push_back(std::move(s));
                summary.push_back(sum);
            }
        }
        std::printf("\n| track | race | won from (taps/s) | race at that rate (s) | clock left (s) |\n|---|---|---|---|---|\n");
        for (const auto& s : summary) {
            if (s.minWin < 0) std::printf("| %s | %s | never | | |\n", s.track.c_str(), s.race.c_str());
            else
                std::printf("| %s | %s | %d | %.1f | %.1f |\n", s.track.c_str(), s.race.c_str(), s.minWin,
                            s.atMin.raceSeconds, s.atMin.timeLeft);
        }
        if (!plotFile.empty() && !WritePlot(plotFile, series, rates.back())) {
            std::cerr << "cadence balance: cannot write " << plotFile << "\n";
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "cadence balance: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace balance

int RunBalance(int argc, char** argv) { return balance::Run(argc, argv); }
