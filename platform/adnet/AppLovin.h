#pragma once
// The AppLovin client: SDK key and initialisation, interstitials and rewarded videos of the default zone, a banner
// placed by two numbers, and events reported as texts to the listener object, named once: the client calls
// `onAppLovinEventReceived(text)` on that object's components.
#include <string>

namespace applovin {

struct AppLovin {
    // Banner position codes; any other value is a distance in screen units.
    static constexpr float AD_POSITION_CENTER = -10000.f;
    static constexpr float AD_POSITION_LEFT = -20000.f;
    static constexpr float AD_POSITION_RIGHT = -30000.f;
    static constexpr float AD_POSITION_TOP = -40000.f;
    static constexpr float AD_POSITION_BOTTOM = -50000.f;

    static void SetSdkKey(const std::string& sdkKey);
    static void InitializeSdk();
    static bool isInitialized();
    // Names the scene object that receives the event texts ("LOADEDINTER", "HIDDENREWARDED", ...).
    static void SetEventListener(const std::string& objectName);

    static void PreloadInterstitial();
    static bool HasPreloadedInterstitial();
    static void ShowInterstitial();

    static void LoadRewardedInterstitial();
    static bool IsIncentInterstitialReady();
    static void ShowRewardedInterstitial();

    // Shows the banner at (x, y), position codes or distances.
    static void ShowAd(float x, float y);
};

}  // namespace applovin
