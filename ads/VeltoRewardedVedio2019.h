#pragma once
// The entry of the rewarded-video chain (Velto, then AppLovin, AdColony and Chartboost) and the keeper of the
// reward settings that every link pays by.
#include "ads/RewardPayment.h"
#include "platform/ComponentKit.h"
#include "platform/adnet/Velto.h"

class AppLovinRewardedVedio2019;

class VeltoRewardedVedio2019 : public eng::Component, public RewardSettings {
public:
    AppLovinRewardedVedio2019* appLovinRewardedVedioScriptRef = nullptr;

    void VeltoRewardedVedioOnly();
    void AdFinished(velto::ShowOutcome result);
};
