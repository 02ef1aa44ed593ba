#pragma once
// Tests of the ad layer: a sandbox that outlives the engine (as in the game, where it serves the whole run),
// known ids in the settings, and every network empty until a case fills it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads/AddCallManager2019.h"
#include "ads/Register.h"
#include "game_state/SharedState.h"
#include "platform/adnet/AdSandbox.h"
#include "platform/ui/Ui.h"
#include "tests/support/EngineFixture.h"

namespace ads_test {

// The ids and keys the tests give the game; none of them may ever reach the log or the sandbox's journal.
inline const std::vector<std::string> kSecrets = {"velto-game-7", "cb-app-7",     "cb-signature-7", "ac-app-7",
                                                  "ac-zone-inter", "ac-zone-reward", "al-sdk-key-7",  "fb-inter-7",
                                                  "fb-banner-7"};

inline eng::Json TestSettings() {
    return eng::Json::parse(R"({"ads": {
        "velto": {"gameId": "velto-game-7", "testMode": true},
        "chartboost": {"appId": "cb-app-7", "appSignature": "cb-signature-7"},
        "adcolony": {"appId": "ac-app-7", "zones": {"interstitial": "ac-zone-inter", "rewarded": "ac-zone-reward"}},
        "applovin": {"sdkKey": "al-sdk-key-7"},
        "audience": {"interstitial": "fb-inter-7", "banner": "fb-banner-7", "rewarded": "YOUR_PLACEMENT_ID"},
        "houseAdLinks": ["https://example.com/from-settings"],
        "sandbox": {"loadFrames": 1}
    }})");
}

struct SandboxHolder {
    eng::AdSandbox sandbox;
};

class AdsFixture : protected SandboxHolder, public testing_support::EngineFixture {
protected:
    AdsFixture() {
        engine.SetSettings(TestSettings());
        sandbox.Attach(engine);
        engine.SetBuildList({"Menu", "GamePlay", "Reward"});
        engine.RegisterScene("Reward", [](eng::Scene&) {});
    }
    void SetUp() override {
        RegisterAdsComponents();
        game_state::RegisterSharedState();
        eng::RegisterUiComponents();
    }

    void Fill(eng::AdNetwork n, eng::AdKind k, eng::AdFill f = eng::AdFill::Ad) { sandbox.SetFill(n, k, f); }
    // Builds and loads the scene at build index 0 ("Menu") or 1 ("GamePlay").
    void BuildAt(int index, eng::SceneBuilder build) { Build(std::move(build), engine.buildList()[index]); }
    // Enough frames for every start-up load and request to have answered (load delay 1).
    void Settle() { Frames(5); }

    static AddCallManager2019& MakeAddCall(eng::Scene& s) {
        return s.CreateObject("AddCall").Attach<AddCallManager2019>();
    }
    AddCallManager2019& Manager() { return *engine.Find("AddCall")->Find<AddCallManager2019>(); }
    void Send(const char* method) {
        auto* obj = engine.Find("AddCall");
        ASSERT_NE(obj, nullptr);
        EXPECT_TRUE(obj->CallByName(method)) << method;
    }
    std::size_t Mark() const { return sandbox.journal().size(); }
    bool JournaledSince(std::size_t mark, std::string_view entry) const {
        for (std::size_t i = mark; i < sandbox.journal().size(); ++i)
            if (sandbox.journal()[i] == entry) return true;
        return false;
    }
    int LogCount(const std::string& line) const {
        int n = 0;
        for (const auto& l : engine.log().lines()) n += l == line;
        return n;
    }
    // Empty when nothing is on show, so a test that expected an ad fails instead of crashing.
    std::optional<eng::AdNetwork> OnShowNetwork() const {
        if (const auto* shown = sandbox.onShow()) return shown->network;
        return std::nullopt;
    }
};

}  // namespace ads_test
