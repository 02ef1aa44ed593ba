#pragma once
// Stands in for the ad components on "AddCall": records the calls that reach it, in order. The record outlives
// the recorder, so a call made just before a scene load (the loading screen's interstitial) can still be read.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace testing_support {

inline const std::string kInterstitial = "ShowAllAddsMediation";
inline const std::string kShowBanner = "ShowVeltoBanner";
inline const std::string kHideBanner = "HideVeltoBanner";

class AdRecorder : public eng::Component {
public:
    static inline std::vector<std::string> calls;

    // Registers it as "AdRecorder", under the ad components' method names, and forgets earlier calls.
    static void Register() {
        eng::TypeRegistry::Global()
            .Add<AdRecorder>("AdRecorder")
            .Method(kInterstitial, &AdRecorder::Interstitial)
            .Method(kShowBanner, &AdRecorder::ShowBanner)
            .Method(kHideBanner, &AdRecorder::HideBanner);
        calls.clear();
    }
    static int Count(const std::string& call) { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

private:
    void Interstitial() { calls.push_back(kInterstitial); }
    void ShowBanner() { calls.push_back(kShowBanner); }
    void HideBanner() { calls.push_back(kHideBanner); }
};

}  // namespace testing_support
