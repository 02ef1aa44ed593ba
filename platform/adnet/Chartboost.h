#pragma once
// The Chartboost client: started with the app id and signature, interstitials and rewarded videos cached per
// location, and its events, to which components subscribe while they are enabled.
#include <string>
#include <utility>

#include "platform/adnet/AdEvent.h"

namespace chartboost {

class CBLocation {
public:
    static const CBLocation Default;
    explicit CBLocation(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    bool operator==(const CBLocation&) const = default;

private:
    std::string name_;
};

enum class CBImpressionError { Internal, SessionNotStarted, NoAdFound, ImpressionAlreadyVisible, ErrorPlayingVideo };
enum class CBClickError { UriInvalid, UriUnrecognized, Internal };

struct ChartboostEvents {
    eng::AdEvent<void(bool)> didInitialize;
    eng::AdEvent<void(const CBLocation&, CBImpressionError)> didFailToLoadInterstitial;
    eng::AdEvent<void(const CBLocation&)> didDismissInterstitial;
    eng::AdEvent<void(const CBLocation&)> didCloseInterstitial;
    eng::AdEvent<void(const CBLocation&)> didClickInterstitial;
    eng::AdEvent<void(const CBLocation&)> didCacheInterstitial;
    eng::AdEvent<void(const CBLocation&)> didDisplayInterstitial;
    eng::AdEvent<void(const CBLocation&, CBClickError)> didFailToRecordClick;
    eng::AdEvent<void(const CBLocation&, CBImpressionError)> didFailToLoadRewardedVideo;
    eng::AdEvent<void(const CBLocation&)> didDismissRewardedVideo;
    eng::AdEvent<void(const CBLocation&)> didCloseRewardedVideo;
    eng::AdEvent<void(const CBLocation&)> didClickRewardedVideo;
    eng::AdEvent<void(const CBLocation&)> didCacheRewardedVideo;
    eng::AdEvent<bool(const CBLocation&)> shouldDisplayRewardedVideo;
    eng::AdEvent<void(const CBLocation&, int)> didCompleteRewardedVideo;
    eng::AdEvent<void(const CBLocation&)> didDisplayRewardedVideo;
    eng::AdEvent<void()> didPauseClickForConfirmation;
    eng::AdEvent<void(const CBLocation&)> willDisplayVideo;

    // Unsubscribes every handler `owner` subscribed, on all the events above.
    void RemoveAll(const void* owner);
    std::size_t CountOf(const void* owner) const;
};

struct Chartboost {
    // Starts the client; didInitialize reports whether the id and signature were accepted.
    static void CreateWithAppId(const std::string& appId, const std::string& appSignature);
    static bool isInitialized();
    static ChartboostEvents& events();

    // With automatic caching on, an ad that has been shown is followed by a cache of the next.
    static void setAutoCacheAds(bool autoCacheAds);

    static void cacheInterstitial(const CBLocation& location);
    static bool hasInterstitial(const CBLocation& location);
    static void showInterstitial(const CBLocation& location);

    static void cacheRewardedVideo(const CBLocation& location);
    static bool hasRewardedVideo(const CBLocation& location);
    // Asks shouldDisplayRewardedVideo first; shows only if no subscriber says no.
    static void showRewardedVideo(const CBLocation& location);
};

}  // namespace chartboost
