#pragma once
// The entry of the rewarded-video chain (Velto, then AppLovin, AdColony and Chartboost) and the keeper of the
// reward settings that every link pays by.
#include <string>

#include "platform/adnet/Velto.h"
#include "platform/engine/Engine.h"

class AppLovinRewardedVedio2019;

class VeltoRewardedVedio2019 : public eng::Component {
public:
    std::string DB_Key;
    bool IsRewardedValueInt = true;
    int RewardedValueInt = 0;
    int RewardedValueFloat = 0;  // a whole number, added to a float key
    AppLovinRewardedVedio2019* appLovinRewardedVedioScriptRef = nullptr;

    void VeltoRewardedVedioOnly();
    void AdFinished(velto::ShowOutcome result);
    // Credits the reward into DB_Key, only when that key already exists.
    void PayReward();
    // Pays by the settings on `link`'s own object.
    static void PayFor(const eng::Component& link);
};
