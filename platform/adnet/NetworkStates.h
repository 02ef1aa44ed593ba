#pragma once
// What each sandbox network remembers for the run (internal to platform/adnet).
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/adnet/AdColony.h"
#include "platform/adnet/Chartboost.h"

namespace audience {
class AudienceAd;
}

namespace eng {

enum class LoadState { None, Loading, Ready };

struct VeltoState {
    bool fullScreenStarted = false;
    bool bannerStarted = false;
    bool testMode = false;
    std::string gameId;
    std::map<std::string, long> readyAt;  // placement -> pump from which it is ready; absent: not loading
    bool bannerWanted = false;
    bool bannerSourceAdded = false;
};

struct ChartboostState {
    std::string appId, appSignature;
    bool initialized = false;
    bool autoCache = false;
    std::map<std::pair<int, std::string>, LoadState> cache;  // (kind, location)
    chartboost::ChartboostEvents events;
};

struct AdColonyState {
    bool configured = false;
    std::set<std::string> zones;
    adcolony::AdColonyEvents events;
    std::vector<std::weak_ptr<adcolony::InterstitialAd>> filled;  // ads handed out, for expiry
    int adsFilled = 0;
};

struct AppLovinState {
    std::string sdkKey;
    bool initialized = false;
    std::string listener;
    LoadState interstitial = LoadState::None;
    LoadState rewarded = LoadState::None;
    bool bannerWanted = false;
    bool bannerLoading = false;
    bool bannerLoaded = false;
    float bannerY = 0.f;
    bool bannerSourceAdded = false;
};

struct AudienceState {
    std::vector<std::shared_ptr<audience::AudienceAd>> attached;  // kept while attached, until released
};

struct NetworkStates {
    VeltoState velto;
    ChartboostState chartboost;
    AdColonyState adcolony;
    AppLovinState applovin;
    AudienceState audience;
};

}  // namespace eng
