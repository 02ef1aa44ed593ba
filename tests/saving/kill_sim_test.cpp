// The game killed at random moments while it earns and spends coins: after every kill the save opens as it is,
// and its balance is the last one the game printed (each print follows the commit of its frame) or the one
// step after it, in flight at the kill; never an older one, never one the game never wrote.
// CADENCE_KILLS sets the number of kills (a short run by default), CADENCE_KILL_SEED the random moments.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <thread>

#include "platform/store/Store.h"
#include "tests/saving/Processes.h"
#include "tests/store/TempDir.h"

namespace saving_test {

namespace {

constexpr int kRiderPrice = 1000;
constexpr int kVideoPayout = 100;

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// A run's script and the balance after each step it prints.
struct Plan {
    std::string script;
    std::vector<int32_t> balances;
};

// Rewarded videos earn, the rider shop spends; every step ends with a frame (its commit) and a print.
Plan MakePlan(int32_t start, std::mt19937& rng) {
    Plan p;
    p.script = "ads velto rewarded fill\n";
    for (int rider = 1; rider <= 4; ++rider) p.script += "store set isBIKE" + std::to_string(rider) + "Purchased int 0\n";
    p.script += "frames 1\n";
    int32_t balance = start;
    int bought = 0;
    const int steps = std::uniform_int_distribution<int>(6, 24)(rng);
    for (int step = 0; step < steps; ++step) {
        if (bought < 4 && balance >= kRiderPrice && rng() % 3 == 0) {
            ++bought;
            p.script += "click Play\nframes 1\nclick PlayerSelection/Next\nclick PlayerSelection/Buy\n"
                        "click RiderBuyPopUp/Yes\nframes 1\nprint store TotalCoins\nclick PlayerSelection/Back\n"
                        "frames 1\n";
            balance -= kRiderPrice;
        } else {
            p.script += "wait 1\nclick VeltoRewardedVedioOnly\nad finish\nframes 1\nprint store TotalCoins\n";
            balance += kVideoPayout;
        }
        p.balances.push_back(balance);
    }
    return p;
}

TEST(KillSafety, AKilledGameKeepsEveryBalanceItReportedAndItsSaveAlwaysOpens) {
    store_test::TempDir tmp;
    const auto data = tmp.path() / "data";
    const int kills = EnvInt("CADENCE_KILLS", 12);
    std::mt19937 rng(static_cast<uint32_t>(EnvInt("CADENCE_KILL_SEED", 1)));
    int inFlightLanded = 0, killedBeforeAnyPrint = 0, finishedFirst = 0;

    // How long a run takes to start and to play its steps, so the kills fall anywhere in either.
    using us = std::chrono::microseconds;
    const auto t0 = std::chrono::steady_clock::now();
    Cadence timing({"sim"}, MakePlan(0, rng).script);
    std::string line;
    ASSERT_TRUE(timing.ReadLine(line));
    const auto startUp = std::chrono::duration_cast<us>(std::chrono::steady_clock::now() - t0);
    ASSERT_EQ(timing.Wait(), 0) << timing.err();
    const auto steps = std::chrono::duration_cast<us>(std::chrono::steady_clock::now() - t0) - startUp;

    int32_t balance = 0;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        const Plan plan = MakePlan(balance, rng);
        Cadence game({"sim", "--data-dir", data.string()}, plan.script);
        std::size_t printed = 0;
        // One kill in eight during start-up (the file opening), the rest while the game earns and spends.
        if (rng() % 8 == 0) {
            std::this_thread::sleep_for(us(rng() % (startUp.count() + 1)));
        } else {
            if (game.ReadLine(line)) {
                ASSERT_EQ(line, std::to_string(plan.balances[0]));
                ++printed;
            }
            std::this_thread::sleep_for(us(rng() % (steps.count() + 1)));
        }
        game.Kill();
        // Every line in the pipe was printed before the kill.
        while (game.ReadLine(line, std::chrono::milliseconds(0))) {
            ASSERT_LT(printed, plan.balances.size());
            ASSERT_EQ(line, std::to_string(plan.balances[printed]));
            ++printed;
        }
        if (printed == plan.balances.size()) ++finishedFirst;
        if (printed == 0) ++killedBeforeAnyPrint;

        std::vector<std::string> reports;
        const auto saved = eng::ReadSavedKeys(data, [&](const std::string& l) { reports.push_back(l); });
        ASSERT_THAT(reports, ::testing::IsEmpty());
        int32_t now = 0;
        for (const auto& [key, value] : saved)
            if (key == "TotalCoins") now = value.i;
        const int32_t reported = printed == 0 ? balance : plan.balances[printed - 1];
        if (printed < plan.balances.size() && now == plan.balances[printed]) {
            ++inFlightLanded;
        } else {
            ASSERT_EQ(now, reported) << "printed " << printed << " of " << ::testing::PrintToString(plan.balances)
                                     << " from " << balance;
        }
        // The file also opens for writing: it is whole, and the lock went with the killed game.
        ASSERT_NO_THROW(eng::OpenSqliteBackend(data, {}));
        balance = now;
    }
    std::cout << "kills: " << kills << " (start-up " << startUp.count() / 1000 << " ms, steps " << steps.count() / 1000 << " ms)" << ", the step in flight landed: " << inFlightLanded
              << ", killed before its first print: " << killedBeforeAnyPrint
              << ", finished before the kill: " << finishedFirst << ", balance at the end: " << balance << "\n";
}

}  // namespace

}  // namespace saving_test
