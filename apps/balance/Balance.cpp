// `cadence balance`: every race of the shipped content at 0 to 20 taps a second, as the compact table README.md
// shows (with --detail, one line per race and rate before it; with --plot, a picture).
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "apps/Commands.h"
#include "apps/balance/BalanceRun.h"
#include "apps/balance/BalancePlot.h"
#include "apps/commands/HeadlessHost.h"
#include "apps/game/ShippedScenes.h"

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
    {"quick race, 1 lap", {"", "QuickRace", 0, 1, 5}},
    {"quick race, 2 laps", {"", "QuickRace", 0, 2, 5}},
    {"quick race, 1 lap", {"", "QuickRace", 0, 1, 6}},
    {"quick race, 2 laps", {"", "QuickRace", 0, 2, 6}},
    {"quick race, 1 lap", {"", "QuickRace", 0, 1, 7}},
    {"quick race, 2 laps", {"", "QuickRace", 0, 2, 7}},
};
const char* const kTracks[] = {"GamePlay", "GamePlay1"};

const char* const kUsage =
    "usage: cadence balance [--detail] [--plot FILE.png] [--max-rate N | --rates A,B,...] [--track SCENE]\n";

// One race at every rate, as the table shows it: W won, · lost to the opponents, t lost on time.
struct Row {
    std::string track;
    const RaceRow* race;
    std::string strip;
    int minWin = -1;
    RaceResult atMin;
};

// "0 → 20 taps/s" for a run of every rate from the first to the last, else the rates listed.
std::string RatesHeading(const std::vector<int>& rates) {
    bool consecutive = true;
    for (std::size_t i = 1; i < rates.size(); ++i) consecutive = consecutive && rates[i] == rates[i - 1] + 1;
    if (consecutive)
        return std::to_string(rates.front()) + " \u2192 " + std::to_string(rates.back()) + " taps/s";
    std::string list;
    for (int r : rates) list += (list.empty() ? "" : ",") + std::to_string(r);
    return "taps/s " + list;
}

// The compact table (README.md shows the shipped content's).
void PrintTable(const std::vector<Row>& rows, const std::vector<int>& rates) {
    std::printf("| track | race | level | %s | won from | race time there (s) | clock left there (s) |\n",
                RatesHeading(rates).c_str());
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const Row& r : rows) {
        std::printf("| %s | %s | %d | `%s` |", r.track.c_str(), r.race->label, r.race->setup.level, r.strip.c_str());
        if (r.minWin < 0) std::printf(" never | - | - |\n");
        else std::printf(" %d | %.1f | %.1f |\n", r.minWin, r.atMin.raceSeconds, r.atMin.timeLeft);
    }
}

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
    bool detail = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--help") {
            std::cout << kUsage;
            return 0;
        }
        if (a == "--detail") {
            detail = true;
        } else if (a == "--plot" && hasValue) {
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
    cadence::GameOptions options;  // no data directory: the table never touches a player's saved keys
    options.checkedScenes = cadence::ShippedSceneStamps();
    options.packedScenes = cadence::ShippedSceneDocs();
    try {
        cadence::GameSetup game(options);
        cmd::FillNothing(game.ads());
        std::vector<PlotSeries> series;
        std::vector<Row> rows;
        if (detail) std::printf("%-10s %-20s %5s %5s  %-5s %8s %9s\n", "track", "race", "level", "taps", "", "race s", "clock s");
        for (const std::string& track : tracks) {
            for (const auto& race : kRaces) {
                RaceSetup setup = race.setup;
                setup.scene = track;
                PlotSeries s{track + ", " + race.label + ", level " + std::to_string(setup.level), {}};
                Row row{track, &race, "", -1, {}};
                for (int rate : rates) {
                    const RaceResult r = RunRace(game, setup, rate);
                    if (detail)
                        std::printf("%-10s %-20s %5d %5d  %-5s %8.1f %9.1f\n", track.c_str(), race.label, setup.level,
                                    rate, r.won ? "won" : r.timeOver ? "time" : "lost", r.raceSeconds, r.timeLeft);
                    s.points.push_back({rate, r.won, r.raceSeconds, r.timeLeft});
                    row.strip += r.won ? "W" : r.timeOver ? "t" : "\u00b7";
                    if (r.won && row.minWin < 0) {
                        row.minWin = rate;
                        row.atMin = r;
                    }
                }
                series.push_back(std::move(s));
                rows.push_back(std::move(row));
            }
        }
        if (detail) std::printf("\n");
        PrintTable(rows, rates);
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
