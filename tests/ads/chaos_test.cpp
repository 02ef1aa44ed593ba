// The game's ad layer against networks gone wild (the sandbox's chaos: late, failed and lost loads, readiness
// that flips, events held back and let through in bursts), over many waterfall and rewarded-chain calls and
// scene loads, with a player who finishes, skips, closes or breaks each ad at random. Nothing crashes, no event
// comes inside the call that caused it, and coins are paid only for a video watched to the end, once.
// CADENCE_AD_CHAOS_CALLS sets the number of calls, CADENCE_AD_CHAOS_SEED the networks' moods.
#include <cstdlib>
#include <iostream>
#include <random>

#include "ads/AddColonyRewardVedio2019.h"
#include "ads/AppLovinRewardedVedio2019.h"
#include "ads/BannerAddsAll.h"
#include "ads/ChartboostRewadedVedio2019.h"
#include "ads/VeltoRewardedVedio2019.h"
#include "tests/ads/AdsFixture.h"

using namespace eng;
using ads_test::AdsFixture;

namespace {

constexpr int kPayout = 25;

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

class AdChaosTest : public AdsFixture {
protected:
    // The first scene holds the manager and the rewarded chain, the second only a manager of its own.
    void RegisterScenes() {
        engine.RegisterScene("Menu", [](Scene& s) {
            auto& manager = MakeAddCall(s);
            s.CreateObject("Banners").Attach<BannerAddsAll>().addCall = &manager;
            auto& obj = s.CreateObject("Rewarded");
            auto* velto = &obj.Attach<VeltoRewardedVedio2019>();
            auto* applovin = &obj.Attach<AppLovinRewardedVedio2019>();
            auto* adcolony = &obj.Attach<AddColonyRewardVedio2019>();
            auto* chartboost = &obj.Attach<ChartboostRewadedVedio2019>();
            velto->DB_Key = "TotalCoins";
            velto->IsRewardedValueInt = true;
            velto->RewardedValueInt = kPayout;
            velto->appLovinRewardedVedioScriptRef = applovin;
            applovin->addColonyRewardedVedioScriptRef = adcolony;
            adcolony->CBRewardedVedioScriptRef = chartboost;
        });
        engine.RegisterScene("GamePlay", [](Scene& s) { MakeAddCall(s); });
    }
};

TEST_F(AdChaosTest, WildNetworksNeverPayForLessThanAWholeVideoNorTwice) {
    const int calls = EnvInt("CADENCE_AD_CHAOS_CALLS", 10000);
    std::mt19937 player(static_cast<uint32_t>(EnvInt("CADENCE_AD_CHAOS_SEED", 1)));
    sandbox.SetChaos(AdChaos{static_cast<uint64_t>(EnvInt("CADENCE_AD_CHAOS_SEED", 1))});
    store.SetInt("TotalCoins", 0);
    RegisterScenes();
    engine.LoadScene(0);

    int finishedRewarded = 0, unpaidFinished = 0, payments = 0, shown = 0, sceneLoads = 0;
    int32_t coins = store.GetInt("TotalCoins");
    // Ends what is on show as the player would; the game stands still meanwhile.
    const auto endAds = [&] {
        while (sandbox.suspended()) {
            ++shown;
            const bool rewarded = sandbox.onShow()->kind == AdKind::Rewarded;
            switch (player() % 4) {
                case 0:
                    sandbox.Finish();
                    if (rewarded) ++finishedRewarded, ++unpaidFinished;
                    break;
                case 1: sandbox.Skip(); break;
                case 2: sandbox.Close(); break;
                default: sandbox.Fail(); break;
            }
        }
    };
    // A frame, and what it paid: every payment answers one finished video not yet paid for.
    const auto frame = [&] {
        endAds();
        engine.Frame();
        const int32_t now = store.GetInt("TotalCoins");
        ASSERT_GE(now, coins) << "coins went down";
        ASSERT_EQ((now - coins) % kPayout, 0) << "a payment of another amount: " << now - coins;
        const int paid = (now - coins) / kPayout;
        ASSERT_LE(paid, unpaidFinished) << "paid without a finished video, or twice for one";
        unpaidFinished -= paid;
        payments += paid;
        coins = now;
    };

    for (int call = 0; call < calls; ++call) {
        endAds();
        SceneObject* target = nullptr;
        const char* method = nullptr;
        if (engine.scene().buildIndex() == 0 && player() % 2 == 0) {
            target = engine.Find("Rewarded");
            method = "VeltoRewardedVedioOnly";
        } else {
            target = engine.Find("AddCall");
            method = "ShowAllAddsMediation";
        }
        ASSERT_NE(target, nullptr);
        const long deliveredBefore = sandbox.deliveredCount();
        const int32_t coinsBefore = store.GetInt("TotalCoins");
        ASSERT_TRUE(target->CallByName(method)) << method;
        ASSERT_EQ(sandbox.deliveredCount(), deliveredBefore) << "an event inside " << method;
        ASSERT_EQ(store.GetInt("TotalCoins"), coinsBefore) << "a payment inside " << method;

        for (int f = static_cast<int>(player() % 6); f > 0; --f) {
            frame();
            if (HasFatalFailure()) return;
        }
        // Now and then the player moves on while answers are still on their way.
        if (player() % 50 == 0) {
            endAds();
            engine.LoadScene(engine.scene().buildIndex() == 0 ? 1 : 0);
            ++sceneLoads;
        }
    }
    // Whatever is still on its way lands (or is lost) now.
    for (int f = 0; f < 200; ++f) {
        frame();
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(finishedRewarded, 0);
    EXPECT_GT(payments, 0);
    EXPECT_GT(sceneLoads, 0);
    RecordProperty("ads_shown", shown);
    RecordProperty("payments", payments);
    std::cout << calls << " calls, " << sceneLoads << " scene loads, " << shown << " ads on show, "
              << finishedRewarded << " rewarded videos finished, " << payments << " paid\n";
}

}  // namespace
