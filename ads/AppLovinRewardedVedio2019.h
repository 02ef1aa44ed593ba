#pragma once
// The rewarded chain's AppLovin link. AppLovin reports to it by object name with event texts.
#include <string>

#include "platform/ComponentKit.h"

class AddColonyRewardVedio2019;

class AppLovinRewardedVedio2019 : public eng::Component {
public:
    AddColonyRewardVedio2019* addColonyRewardedVedioScriptRef = nullptr;

    void Begin() override;
    void ShowVedio();
    void onAppLovinEventReceived(std::string ev);

private:
    void RewardApproved();
    void LoadFailed();
    void LoadNext();
};
