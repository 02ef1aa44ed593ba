/*
 * Shows a rewarded AdColony ad, or passes the request to the Chartboost link when it holds none.
 * Begin configures the network and subscribes; configured zones trigger RequestAd, the fill lands
 * in Ad, and CallAd shows it and asks for the next. Payment does not follow from CallAd but from
 * the later reward event.
 */
#include "ads/AddColonyRewardVedio2019.h"

#include "ads/AdColonyHandlers.h"
#include "ads/AdSettings.h"
#include "ads/ChartboostRewadedVedio2019.h"
#include "ads/RewardPayment.h"
#include "ads/StatusLabel.h"
#include "platform/engine/Engine.h"

namespace {

constexpr IdSetting<AddColonyRewardVedio2019> kIdSettings[] = {
    {&AddColonyRewardVedio2019::AppIDAddcolony, "/ads/adcolony/appId"},
    {&AddColonyRewardVedio2019::ZoneID1, "/ads/adcolony/zones/rewarded"},
};

constexpr char kLabel[] = "StatusAddColony";

}  // namespace

// Begin passes both ids to AdColony, so they have to be filled by then.
void AddColonyRewardVedio2019::Wake() { TakeIdSettings(*this, kIdSettings); }

void AddColonyRewardVedio2019::Begin() {
    adcolony::Ads::Configure(AppIDAddcolony, AllOrientations(), {ZoneID1});
    SubscribeAdColonyHandlers(*this, {
        .onZonesConfigured = [this] { RequestAd(); },
        .onRequestFilled = [this](const adcolony::AdRef& ad) { Ad = ad; },
        .onExpiring = [this](const adcolony::AdRef&) { Ad = nullptr; },
        .onRewardGranted =
            [this](bool success) {
                // Only a successful grant pays; a refused one changes the label and nothing else.
                if (success) {
                    SetStatusLabel(engine(), kLabel, "User Rewarded");
                    PayRewardFor(*this);
                } else {
                    SetStatusLabel(engine(), kLabel, "User Not Rewarded");
                }
            },
    });
}

void AddColonyRewardVedio2019::Destroyed() { UnsubscribeAdColonyHandlers(*this); }

void AddColonyRewardVedio2019::CallAd() {
    // Null before the first fill and after an expiry. No new request is made on this path.
    if (!Ad) {
        if (CBRewardedVedioScriptRef) CBRewardedVedioScriptRef->ShowCBRewardedVedio();
        else Log("AddColonyRewardVedio2019 on \"" + object().Path() + "\": CBRewardedVedioScriptRef is not set");
        return;
    }
    adcolony::Ads::ShowAd(Ad);  // the shown ad stays held until a newer one arrives
    // Requests the successor straight away, so a later call need not fall through to Chartboost.
    RequestAd();
}

void AddColonyRewardVedio2019::RequestAd() {
    adcolony::AdOptions options;
    options.ShowPrePopup = true;
    options.ShowPostPopup = true;
    adcolony::Ads::RequestInterstitialAd(ZoneID1, &options);
}
