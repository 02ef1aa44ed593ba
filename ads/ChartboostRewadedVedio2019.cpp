/*
 * Plays Chartboost's rewarded video and pays when it is completed. Begin asks for the first video,
 * ShowCBRewardedVedio shows a cached one or asks for another, and Chartboost then reports through
 * handlers that are subscribed only while the component is enabled. Most of these just write to
 * the status label; didCompleteRewardedVideo also pays.
 */
#include "ads/ChartboostRewadedVedio2019.h"

#include "ads/ChartboostHandlers.h"
#include "ads/RewardPayment.h"
#include "ads/StatusLabel.h"
#include "platform/engine/Engine.h"

using chartboost::CBLocation;
using chartboost::Chartboost;

namespace {
constexpr char kLabel[] = "StatusChartboost";
}

void ChartboostRewadedVedio2019::Begin() { Chartboost::cacheRewardedVideo(CBLocation::Default); }

void ChartboostRewadedVedio2019::Enabled() {
    SubscribeChartboostRewardedVideo(*this);
    // Added apart from the shared set because it returns an answer, which the interstitial manager
    // does not give. It has the same key, so Disabled removes it along with the rest.
    Chartboost::events().shouldDisplayRewardedVideo.Add(
        this, [this](const CBLocation& l) { return shouldDisplayRewardedVideo(l); });
}

void ChartboostRewadedVedio2019::Disabled() { Chartboost::events().RemoveAll(this); }

// With nothing cached, the call shows no video and only requests one, so the player has to ask
// again later. There is no further link to fall back on.
void ChartboostRewadedVedio2019::ShowCBRewardedVedio() {
    if (Chartboost::hasRewardedVideo(CBLocation::Default)) Chartboost::showRewardedVideo(CBLocation::Default);
    else Chartboost::cacheRewardedVideo(CBLocation::Default);
}

void ChartboostRewadedVedio2019::didFailToLoadRewardedVideo(const CBLocation&, chartboost::CBImpressionError) {
    SetStatusLabel(engine(), kLabel, "Failed To Load");
}
void ChartboostRewadedVedio2019::didDismissRewardedVideo(const CBLocation&) {
    SetStatusLabel(engine(), kLabel, "Dismiss Vedio");
}
void ChartboostRewadedVedio2019::didCloseRewardedVideo(const CBLocation&) {
    SetStatusLabel(engine(), kLabel, "Vedio Closed by User");
}
void ChartboostRewadedVedio2019::didClickRewardedVideo(const CBLocation&) {
    SetStatusLabel(engine(), kLabel, "User Click Vedio");
}
void ChartboostRewadedVedio2019::didCacheRewardedVideo(const CBLocation&) {}
// Clearing the flag makes the answer no, without unsubscribing anything.
bool ChartboostRewadedVedio2019::shouldDisplayRewardedVideo(const CBLocation&) { return showRewardedVideo; }
void ChartboostRewadedVedio2019::didCompleteRewardedVideo(const CBLocation&, int) {
    // The amount Chartboost passes is not the game's reward.
    SetStatusLabel(engine(), kLabel, "Complete Vedio, Reward User Here");
    // Payment hangs on completion alone; closing, dismissing or clicking the video changes only
    // the label.
    PayRewardFor(*this);
}
void ChartboostRewadedVedio2019::didDisplayRewardedVideo(const CBLocation&) {
    SetStatusLabel(engine(), kLabel, "Display Vedio");
}
