#pragma once
// The rewarded chain's AdColony link. It configures AdColony itself and sees every AdColony event, the interstitial
// manager's included, so any reward AdColony grants with success pays here.
#include <string>

#include "platform/ComponentKit.h"
#include "platform/adnet/AdColony.h"

class ChartboostRewadedVedio2019;

class AddColonyRewardVedio2019 : public eng::Component {
public:
    ChartboostRewadedVedio2019* CBRewardedVedioScriptRef = nullptr;
    adcolony::AdRef Ad;
    std::string AppIDAddcolony;
    std::string ZoneID1;

    void Wake() override;
    void Begin() override;
    void Destroyed() override;
    void CallAd();
    void RequestAd();
};
