#pragma once
// The one payment of the rewarded chain: whichever network grants the reward, the same saved balance is credited
// by the same amount. The settings sit on the chain's entry; every link pays through here, so a link knows only
// the next link, never the entry.
#include <string>

namespace eng {
class Component;
class Store;
}  // namespace eng

// Scene settings of the reward, held by the chain's entry component.
struct RewardSettings {
    std::string DB_Key;
    bool IsRewardedValueInt = true;
    int RewardedValueInt = 0;
    int RewardedValueFloat = 0;  // a whole number, added to a float key
};

// Credits the reward into DB_Key, only when that key already exists.
void PayReward(eng::Store& store, const RewardSettings& reward);

// Pays by the reward settings on `link`'s own object; a link without them says so in the log.
void PayRewardFor(const eng::Component& link);
