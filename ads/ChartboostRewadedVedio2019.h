#pragma once
// The rewarded chain's last link: shows Chartboost's rewarded video, or asks Chartboost to cache one.
#include "platform/ComponentKit.h"
#include "platform/adnet/Chartboost.h"

class ChartboostRewadedVedio2019 : public eng::Component {
public:
    bool showRewardedVideo = true;  // the answer when Chartboost asks whether a rewarded video may show

    void Begin() override;
    void Enabled() override;
    void Disabled() override;
    void ShowCBRewardedVedio();

    void didFailToLoadRewardedVideo(const chartboost::CBLocation& location, chartboost::CBImpressionError error);
    void didDismissRewardedVideo(const chartboost::CBLocation& location);
    void didCloseRewardedVideo(const chartboost::CBLocation& location);
    void didClickRewardedVideo(const chartboost::CBLocation& location);
    void didCacheRewardedVideo(const chartboost::CBLocation& location);
    bool shouldDisplayRewardedVideo(const chartboost::CBLocation& location);
    void didCompleteRewardedVideo(const chartboost::CBLocation& location, int reward);
    void didDisplayRewardedVideo(const chartboost::CBLocation& location);
};
