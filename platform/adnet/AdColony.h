#pragma once
// The AdColony client: configured with the app id and its zones, it answers requests for an ad in a zone later,
// through events that reach every subscriber in the running game, whichever component made the request.
// Subscribers unsubscribe before they go (AdColonyEvents::RemoveAll).
#include <memory>
#include <string>
#include <vector>

#include "platform/adnet/AdEvent.h"

namespace adcolony {

enum class AdOrientationType { AdColonyOrientationPortrait, AdColonyOrientationLandscape, AdColonyOrientationAll };
enum class AdsIAPEngagementType { AUTOMATIC, END_CARD, OVERLAY };

struct AppOptions {
    AdOrientationType AdOrientation = AdOrientationType::AdColonyOrientationAll;
};

// Options of one request: a pop-up before the ad and one after it.
struct AdOptions {
    bool ShowPrePopup = false;
    bool ShowPostPopup = false;
};

struct Zone {
    std::string Identifier;
    bool Enabled = true;
    bool IsRewarded = false;
};

// A filled request. It can be shown once; an ad that was shown or has expired reports Expired.
class InterstitialAd {
public:
    InterstitialAd(std::string zoneId, int number, AdOptions options)
        : ZoneId(std::move(zoneId)), Number(number), Options(options) {}
    const std::string ZoneId;
    const int Number;  // the client's own count of the ads it filled, from 1
    const AdOptions Options;
    bool Expired = false;
    bool Shown = false;
};
using AdRef = std::shared_ptr<InterstitialAd>;

struct AdColonyEvents {
    // The zones configured, or nullptr when configuration failed.
    eng::AdEvent<void(const std::vector<Zone>*)> OnConfigurationCompleted;
    eng::AdEvent<void(const AdRef&)> OnRequestInterstitial;
    eng::AdEvent<void(const std::string& zoneId)> OnRequestInterstitialFailedWithZone;
    eng::AdEvent<void(const AdRef&)> OnOpened;
    eng::AdEvent<void(const AdRef&)> OnClosed;
    eng::AdEvent<void(const AdRef&)> OnExpiring;
    eng::AdEvent<void(const AdRef&, const std::string& productId, AdsIAPEngagementType)> OnIAPOpportunity;
    eng::AdEvent<void(const std::string& zoneId, bool success, const std::string& name, int amount)> OnRewardGranted;
    eng::AdEvent<void(const std::string& type, const std::string& message)> OnCustomMessageReceived;

    void RemoveAll(const void* owner);
    std::size_t CountOf(const void* owner) const;
};

struct Ads {
    // Each call configures anew and reports its own OnConfigurationCompleted (to every subscriber).
    static void Configure(const std::string& appId, const AppOptions& options, const std::vector<std::string>& zoneIds);
    static AdColonyEvents& events();
    // The answer comes later: OnRequestInterstitial with the ad, or OnRequestInterstitialFailedWithZone.
    static void RequestInterstitialAd(const std::string& zoneId, const AdOptions* options);
    // Shows an ad that has neither been shown nor expired; any other is refused.
    static void ShowAd(const AdRef& ad);
};

}  // namespace adcolony
