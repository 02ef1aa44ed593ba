#include "frontend/MissionComplete.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "game_state/Coins.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"

namespace {
struct LevelBonus {
    int firstLevel;
    int lastLevel;
    int bonus;
};
// Every level also pays ten coins per whole second left on the time limit.
constexpr LevelBonus kLevelBonuses[] = {
    {0, 0, 200}, {1, 1, 5000}, {2, 4, 1000}, {5, 6, 1500}, {7, 8, 2000},
};
constexpr int kCoinsPerSecondLeft = 10;
constexpr int kLastAdvancingLevel = 7;

const LevelBonus* BonusFor(int level) {
    for (const auto& row : kLevelBonuses)
        if (level >= row.firstLevel && level <= row.lastLevel) return &row;
    return nullptr;
}

// Ten coins per whole second, the fraction dropped; a time outside the int range must not be converted as is.
int32_t TimeBonus(float secondsLeft) {
    if (std::isnan(secondsLeft)) return 0;
    const double coins = std::trunc(static_cast<double>(secondsLeft)) * kCoinsPerSecondLeft;
    if (coins >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (coins <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<int32_t>(coins);
}
}  // namespace

void MissionComplete::Enabled() {
    auto& store = engine().store();
    missionCompleteBonus = 0;
    if (const LevelBonus* row = BonusFor(store.GetInt("SelectLevel"))) {
        missionCompleteBonus = row->bonus;
        const int32_t paid = game_state::SaturatingAdd(store.GetInt("TotalCoins"), row->bonus);
        store.SetInt("TotalCoins",
                     game_state::SaturatingAdd(paid, TimeBonus(BombDisposeTimerState::activationTime)));
    }
    const int level = store.GetInt("SelectLevel");
    if (level > kLastAdvancingLevel) return;
    store.SetInt("SelectLevel", level + 1);
    store.SetInt("Level" + std::to_string(level + 2), 1);
}
