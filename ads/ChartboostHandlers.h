#pragma once
// The seven rewarded-video handlers that the interstitial manager and the rewarded link both subscribe, each
// forwarding to the component's member of the event's name. Unsubscribing is ChartboostEvents::RemoveAll(&c).
#include "platform/adnet/Chartboost.h"

template <class T>
void SubscribeChartboostRewardedVideo(T& c) {
    using chartboost::CBLocation;
    auto& ev = chartboost::Chartboost::events();
    ev.didFailToLoadRewardedVideo.Add(&c, [&c](const CBLocation& l, chartboost::CBImpressionError e) {
        c.didFailToLoadRewardedVideo(l, e);
    });
    ev.didDismissRewardedVideo.Add(&c, [&c](const CBLocation& l) { c.didDismissRewardedVideo(l); });
    ev.didCloseRewardedVideo.Add(&c, [&c](const CBLocation& l) { c.didCloseRewardedVideo(l); });
    ev.didClickRewardedVideo.Add(&c, [&c](const CBLocation& l) { c.didClickRewardedVideo(l); });
    ev.didCacheRewardedVideo.Add(&c, [&c](const CBLocation& l) { c.didCacheRewardedVideo(l); });
    ev.didCompleteRewardedVideo.Add(&c, [&c](const CBLocation& l, int reward) { c.didCompleteRewardedVideo(l, reward); });
    ev.didDisplayRewardedVideo.Add(&c, [&c](const CBLocation& l) { c.didDisplayRewardedVideo(l); });
}
