/*
 * Shows AppLovin's rewarded ad when one is ready and otherwise hands the request to the AdColony
 * link. Results come back as plain text through onAppLovinEventReceived, which matches them
 * against a small rule table to pay, report a failed load or load the next ad.
 */
#include "ads/AppLovinRewardedVedio2019.h"

#include "ads/AddColonyRewardVedio2019.h"
#include "ads/RewardPayment.h"
#include "ads/StatusLabel.h"
#include "platform/adnet/AppLovin.h"
#include "platform/engine/Engine.h"

using applovin::AppLovin;

namespace {

constexpr char kLabel[] = "StatusApLovin";

// Tried in this order; the first text the event contains decides, and a row without an action ignores it.
struct EventRule {
    const char* contains;
    void (AppLovinRewardedVedio2019::*act)();
};

}  // namespace

void AppLovinRewardedVedio2019::Begin() {
    // The name is registered before the load is started, so the load's outcome has a listener to
    // go to.
    AppLovin::SetEventListener(object().name());
    AppLovin::LoadRewardedInterstitial();
}

void AppLovinRewardedVedio2019::ShowVedio() {
    // When no ad is ready, the request moves on without starting a load or touching the label.
    if (AppLovin::IsIncentInterstitialReady()) {
        AppLovin::ShowRewardedInterstitial();
        return;
    }
    if (addColonyRewardedVedioScriptRef) addColonyRewardedVedioScriptRef->CallAd();
    else Log("AppLovinRewardedVedio2019 on \"" + object().Path() + "\": addColonyRewardedVedioScriptRef is not set");
}

void AppLovinRewardedVedio2019::onAppLovinEventReceived(std::string ev) {
    // Matching is by substring, so text around the keyword does no harm. An event containing
    // HIDDENREWARDED fails the first three rows and reaches LoadNext, while a text that matches no
    // row is ignored.
    static const EventRule kRules[] = {
        {"REWARDAPPROVEDINFO", &AppLovinRewardedVedio2019::RewardApproved},
        {"LOADEDREWARDED", nullptr},
        {"LOADREWARDEDFAILED", &AppLovinRewardedVedio2019::LoadFailed},
        {"HIDDENREWARDED", &AppLovinRewardedVedio2019::LoadNext},
    };
    for (const auto& rule : kRules) {
        if (ev.find(rule.contains) == std::string::npos) continue;
        if (rule.act) (this->*rule.act)();
        return;
    }
}

void AppLovinRewardedVedio2019::RewardApproved() {
    SetStatusLabel(engine(), kLabel, "User Rewarded");
    PayRewardFor(*this);
}

void AppLovinRewardedVedio2019::LoadFailed() { SetStatusLabel(engine(), kLabel, "LoadFail Add"); }

// Runs once the shown ad is hidden, so the next request can find one ready.
void AppLovinRewardedVedio2019::LoadNext() { AppLovin::LoadRewardedInterstitial(); }
