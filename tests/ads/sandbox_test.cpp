// The sandbox networks: results and events only ever arrive from the pump, fill and load delay come from the
// settings and change at run time, full-screen ads suspend the game until the player ends them.
#include <functional>

#include "platform/adnet/AdColony.h"
#include "platform/adnet/AppLovin.h"
#include "platform/adnet/AudienceNetwork.h"
#include "platform/adnet/Chartboost.h"
#include "platform/adnet/Velto.h"
#include "tests/ads/AdsFixture.h"

using namespace eng;
using ads_test::AdsFixture;
using chartboost::CBLocation;
using chartboost::Chartboost;

namespace {

// Whether an event came, and whether it came while the call that caused it was still running.
struct Probe {
    // Raised only while the cause runs, so a Hit that finds it true must have come from inside
    // that call.
    bool inCall = false;
    bool delivered = false;
    bool deliveredInside = false;
    void Hit() {
        delivered = true;
        // Once set it stays set: a later hit from the pump can't hide an earlier one that came
        // inside the call.
        deliveredInside = deliveredInside || inCall;
    }
};

// Stands in for the object AppLovin reports to.
struct Listener : Component {
    // Static, so a case can point the Listener at its probe without holding the component. It is
    // null outside the cases that listen, and an event is then only written to texts.
    static inline Probe* probe = nullptr;
    static inline std::vector<std::string> texts;
    void onAppLovinEventReceived(std::string text) {
        texts.push_back(text);
        if (probe) probe->Hit();
    }
};

struct CallCase {
    const char* name;
    std::function<void(Probe&)> arrange;  // subscribes the probe and readies what the call needs
    // Runs alone while inCall is up, so whatever needs a frame of its own belongs in arrange.
    std::function<void()> cause;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// messages instead of the object's bytes.
void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }

// Comes back null when there is no content or the content can't be shown, since a dynamic cast of
// a null or unfitting pointer yields null. The caller has to check before calling Show.
std::shared_ptr<velto::ShowableAd> ReadyVeltoVideo() {
    return std::dynamic_pointer_cast<velto::ShowableAd>(velto::FullScreenAds::ContentOf("video"));
}

class NoEventInsideTheCall : public AdsFixture, public ::testing::WithParamInterface<CallCase> {
protected:
    // Readies every network before a case subscribes its probe. The method is registered by name
    // because AppLovin is told only the object's name, "Listener", and the object has to stand in
    // the scene under that same name.
    void SetUp() override {
        AdsFixture::SetUp();
        TypeRegistry::Global().Add<Listener>("Listener").Method("onAppLovinEventReceived", &Listener::onAppLovinEventReceived);
        // The list is static and would otherwise still hold the texts of the case before.
        Listener::texts.clear();
        Build([](Scene& s) { s.CreateObject("Listener").Attach<Listener>(); });
        // Loads that answer as early as the sandbox allows: the very next pump.
        for (int n = 0; n < 5; ++n)
            for (int k = 0; k < 3; ++k) {
                // The casts walk the enums by value, networks 0 to 4 and kinds 0 to 2, which gives
                // 15 pairs that all fill without delay.
                sandbox.SetFill(AdNetwork(n), AdKind(k), AdFill::Ad);
                sandbox.SetLoadFrames(AdNetwork(n), AdKind(k), 0);
            }
        // These starts leave answers waiting for the pump, and the single frame at the end of
        // SetUp delivers them. Without it, ChartboostStart or AdColonyConfigure could count an
        // event of this set-up as the answer to its own call.
        Chartboost::CreateWithAppId("app", "signature");
        applovin::AppLovin::SetSdkKey("key");
        applovin::AppLovin::InitializeSdk();
        applovin::AppLovin::SetEventListener("Listener");
        velto::FullScreenAds::Start("game", false);
        adcolony::Ads::Configure("app", {}, {"zone"});
        Frames(1);
    }
    // Defined below the table because it resets globals that are declared after this class.
    void TearDown() override;
};

// Arrange gets everything ready, cause makes the one call under test, and a single frame must then
// bring the event. Nothing may have arrived before that frame, and one frame has to be enough
// because SetUp set every load delay to 0.
TEST_P(NoEventInsideTheCall, ArrivesOnTheNextPumpOnly) {
    Probe probe;
    GetParam().arrange(probe);
    probe.inCall = true;
    GetParam().cause();
    probe.inCall = false;
    EXPECT_FALSE(probe.delivered) << "delivered inside the call";
    Frames(1);
    EXPECT_TRUE(probe.delivered);
    EXPECT_FALSE(probe.deliveredInside);
    while (sandbox.suspended()) sandbox.Close();
    // The probe's address is the key of the subscriptions, and their handlers hold a reference to
    // this local. They have to go before the test returns, as the events objects are shared
    // between cases.
    Chartboost::events().RemoveAll(&probe);
    adcolony::Ads::events().RemoveAll(&probe);
}

// Arrange and cause are separate functions without captures, so an ad made in the first reaches
// the second through these globals.
std::shared_ptr<audience::InterstitialAd> g_fbAd;
adcolony::AdRef g_adcolonyAd;

// Each row names the case, then gives arrange and cause. A handler is added under the probe's own
// address, which lets the test remove it without knowing which event the case chose.
const CallCase kCallCases[] = {
    {"ChartboostStart",
     [](Probe& p) { Chartboost::events().didInitialize.Add(&p, [&p](bool) { p.Hit(); }); },
     [] { Chartboost::CreateWithAppId("app", "signature"); }},
    {"ChartboostCache",
     [](Probe& p) { Chartboost::events().didCacheInterstitial.Add(&p, [&p](const CBLocation&) { p.Hit(); }); },
     [] { Chartboost::cacheInterstitial(CBLocation::Default); }},
    {"ChartboostRewardedAsksBeforeShowing",
     [](Probe& p) {
         // The ad has to be cached before the show, so the load is asked for and answered here,
         // outside the measured call.
         Chartboost::cacheRewardedVideo(CBLocation::Default);
         Engine::Current()->Frame();
         // The question itself is the event under test. Answering true lets the display go on, so
         // the game may be suspended afterwards; the closing loop in the test body ends that.
         Chartboost::events().shouldDisplayRewardedVideo.Add(&p, [&p](const CBLocation&) {
             p.Hit();
             return true;
         });
     },
     [] { Chartboost::showRewardedVideo(CBLocation::Default); }},
    {"AdColonyConfigure",
     [](Probe& p) {
         // SetUp has already configured AdColony once; the case relies on a second Configure
         // reporting completion again.
         adcolony::Ads::events().OnConfigurationCompleted.Add(&p, [&p](const std::vector<adcolony::Zone>*) { p.Hit(); });
     },
     [] { adcolony::Ads::Configure("app", {}, {"zone"}); }},
    {"AdColonyRequest",
     [](Probe& p) {
         adcolony::Ads::events().OnRequestInterstitial.Add(&p, [&p](const adcolony::AdRef& ad) {
             g_adcolonyAd = ad;
             p.Hit();
         });
     },
     [] { adcolony::Ads::RequestInterstitialAd("zone", nullptr); }},
    {"AdColonyShow",
     [](Probe& p) {
         // The request goes out before anybody listens. That works only because its answer waits
         // for the frame below, by which time the keeper is subscribed.
         adcolony::Ads::RequestInterstitialAd("zone", nullptr);
         static const int keeper = 0;
         // The keeper has its own key, so it can be removed by itself once it has stored the ad,
         // leaving only the probe's handler for the show.
         adcolony::Ads::events().OnRequestInterstitial.Add(&keeper, [](const adcolony::AdRef& ad) { g_adcolonyAd = ad; });
         Engine::Current()->Frame();
         adcolony::Ads::events().RemoveAll(&keeper);
         adcolony::Ads::events().OnOpened.Add(&p, [&p](const adcolony::AdRef&) { p.Hit(); });
     },
     [] { adcolony::Ads::ShowAd(g_adcolonyAd); }},
    {"AppLovinLoad", [](Probe& p) { Listener::probe = &p; }, [] { applovin::AppLovin::PreloadInterstitial(); }},
    {"AudienceLoad",
     [](Probe& p) {
         // The ad is tied to the Listener's object, which lives as long as the scene. An ad whose
         // object is destroyed gets no more events, as a later test shows.
         g_fbAd = audience::InterstitialAd::Create("placement");
         g_fbAd->Register(*Engine::Current()->Find("Listener"));
         g_fbAd->InterstitialAdDidLoad = [&p] { p.Hit(); };
     },
     [] { g_fbAd->LoadAd(); }},
    {"AudiencePlayerCloses",
     [](Probe& p) {
         g_fbAd = audience::InterstitialAd::Create("placement");
         g_fbAd->Register(*Engine::Current()->Find("Listener"));
         // The first frame answers the load so that Show has an ad; the second lets the showing
         // settle. Only then is the close handler set, leaving the player's Close as the cause.
         g_fbAd->LoadAd();
         Engine::Current()->Frame();
         g_fbAd->Show();
         Engine::Current()->Frame();
         g_fbAd->InterstitialAdDidClose = [&p] { p.Hit(); };
     },
     [] { AdSandbox::Current().Close(); }},
    {"VeltoResultAfterThePlayerFinishes",
     [](Probe& p) {
         auto content = ReadyVeltoVideo();
         // A failed ASSERT leaves this lambda only. The test body still goes on to the cause and
         // then also reports that nothing was delivered.
         ASSERT_NE(content, nullptr);
         content->Show([&p](velto::ShowOutcome) { p.Hit(); });
     },
     [] { AdSandbox::Current().Finish(); }},
};

void NoEventInsideTheCall::TearDown() {
    // The probe was a local of the test body and is gone by now; a Listener event arriving later
    // must not reach it.
    Listener::probe = nullptr;
    // The global would keep the ad alive into the next case, along with handlers that refer to the
    // dead probe.
    g_fbAd.reset();
    g_adcolonyAd.reset();
}

// The case name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryNetwork, NoEventInsideTheCall, ::testing::ValuesIn(kCallCases),
                         [](const auto& info) { return std::string(info.param.name); });

class Sandbox : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        Build([](Scene&) {});
        Chartboost::CreateWithAppId("app", "signature");
    }
};

// With a delay of 3 the ad is still missing after two frames and there after the third. The frame
// before the request lets Chartboost's start finish, so it can't blur the count.
TEST_F(Sandbox, ALoadAnswersAfterItsFramesOfDelay) {
    Fill(AdNetwork::Chartboost, AdKind::Interstitial);
    sandbox.SetLoadFrames(AdNetwork::Chartboost, AdKind::Interstitial, 3);
    Frames(1);
    Chartboost::cacheInterstitial(CBLocation::Default);
    Frames(2);
    EXPECT_FALSE(Chartboost::hasInterstitial(CBLocation::Default));
    Frames(1);
    EXPECT_TRUE(Chartboost::hasInterstitial(CBLocation::Default));
}

TEST_F(Sandbox, FillChangesWhileTheGameRuns) {
    std::vector<std::string> seen;
    // The handlers write to a local vector and are keyed by the fixture. The check near the end is
    // an EXPECT, which doesn't return on failure, so the removal after it is still reached.
    Chartboost::events().didFailToLoadInterstitial.Add(this, [&](const CBLocation&, chartboost::CBImpressionError e) {
        seen.push_back(e == chartboost::CBImpressionError::NoAdFound ? "no ad" : "other failure");
    });
    Chartboost::events().didCacheInterstitial.Add(this, [&](const CBLocation&) { seen.push_back("cached"); });
    // No fill has been set yet, so this load must fail with NoAdFound; the same request succeeds
    // once Fill has been called, without a restart.
    Chartboost::cacheInterstitial(CBLocation::Default);
    Frames(2);
    Fill(AdNetwork::Chartboost, AdKind::Interstitial);
    Chartboost::cacheInterstitial(CBLocation::Default);
    Frames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"no ad", "cached"}));
    Chartboost::events().RemoveAll(this);
}

TEST_F(Sandbox, AShownAdSuspendsTheGameUntilThePlayerEndsIt) {
    Fill(AdNetwork::Chartboost, AdKind::Interstitial);
    Chartboost::cacheInterstitial(CBLocation::Default);
    Frames(2);
    EXPECT_FALSE(sandbox.suspended());
    // With nothing on show there is nothing to close, and Close says so by returning false.
    EXPECT_FALSE(sandbox.Close());
    Chartboost::showInterstitial(CBLocation::Default);
    // An ASSERT, because onShow() is dereferenced next and is null when no ad is up.
    ASSERT_TRUE(sandbox.suspended());
    EXPECT_EQ(sandbox.onShow()->network, AdNetwork::Chartboost);
    EXPECT_EQ(sandbox.onShow()->kind, AdKind::Interstitial);
    EXPECT_EQ(sandbox.onShow()->placement, "Default");
    EXPECT_FALSE(Chartboost::hasInterstitial(CBLocation::Default));  // the cached ad was used up
    EXPECT_TRUE(sandbox.Close());
    EXPECT_FALSE(sandbox.suspended());
    EXPECT_EQ(sandbox.onShow(), nullptr);
}

TEST_F(Sandbox, SettingsGiveFillAndDelayPerNetworkAndKind) {
    // The outer loadFrames of 7 is the default. Velto's interstitial is given as a bare word and
    // takes the 7, while its banner is an object with its own value of 2. Chartboost's rewarded ad
    // isn't listed and has no fill.
    sandbox.LoadSettings(Json::parse(R"({"sandbox": {"loadFrames": 7, "fill": {
        "velto": {"interstitial": "not-showable", "banner": {"fill": "ad", "loadFrames": 2}},
        "audience": {"interstitial": "ad"}}}})"));
    EXPECT_EQ(sandbox.fill(AdNetwork::Velto, AdKind::Interstitial).fill, AdFill::NotShowable);
    EXPECT_EQ(sandbox.fill(AdNetwork::Velto, AdKind::Interstitial).loadFrames, 7);
    EXPECT_EQ(sandbox.fill(AdNetwork::Velto, AdKind::Banner).loadFrames, 2);
    EXPECT_EQ(sandbox.fill(AdNetwork::AudienceNetwork, AdKind::Interstitial).fill, AdFill::Ad);
    EXPECT_EQ(sandbox.fill(AdNetwork::Chartboost, AdKind::Rewarded).fill, AdFill::None);
}

// The key is the dotted path to the bad entry, and the message must contain it after "ads.".
// "not-showable" is a known word, accepted for Velto in the test above, yet refused for
// Chartboost: a fill must also suit its network.
TEST_F(Sandbox, BadSettingsAreRefusedByTheirKey) {
    struct Bad {
        const char* json;
        const char* key;
    };
    const Bad cases[] = {
        {R"({"sandbox": {"fill": {"velto": {"video": "ad"}}}})", "sandbox.fill.velto.video"},
        {R"({"sandbox": {"fill": {"chartboost": {"interstitial": "not-showable"}}}})", "sandbox.fill.chartboost.interstitial"},
        {R"({"sandbox": {"fill": {"acme": {"interstitial": "ad"}}}})", "sandbox.fill.acme"},
        {R"({"sandbox": {"fill": {"applovin": {"rewarded": "plenty"}}}})", "sandbox.fill.applovin.rewarded"},
        {R"({"sandbox": {"loadFrames": -1}})", "sandbox.loadFrames"},
        {R"({"adcolony": {"zones": {"rewarded": 5}}})", "adcolony.zones.rewarded"},
    };
    for (const auto& c : cases) {
        try {
            sandbox.LoadSettings(Json::parse(c.json));
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("ads.") + c.key), std::string::npos) << e.what();
        }
    }
}

// On a screen 600 high, a strip of 50 has its top at 0 for the top place, at 600 - 50 = 550 for
// the bottom and at (600 - 50) / 2 = 275 for the centre. A plain number such as 120 is taken as
// the top edge itself.
TEST_F(Sandbox, BannersAreFullWidthStripsFiftyHighAtTheirPlaces) {
    engine.SetScreenSize(800, 600);
    struct Case {
        float y;  // AppLovin's second number
        float expectedTop;
    };
    const Case cases[] = {{applovin::AppLovin::AD_POSITION_TOP, 0.f},
                          {applovin::AppLovin::AD_POSITION_BOTTOM, 550.f},
                          {applovin::AppLovin::AD_POSITION_CENTER, 275.f},
                          {120.f, 120.f}};
    Fill(AdNetwork::AppLovin, AdKind::Banner);
    applovin::AppLovin::SetSdkKey("key");
    applovin::AppLovin::InitializeSdk();
    for (const auto& c : cases) {
        applovin::AppLovin::ShowAd(applovin::AppLovin::AD_POSITION_CENTER, c.y);
        Frames(2);
        auto banners = sandbox.Banners();
        // Each round shows a banner without hiding the last, so a count of one also proves that
        // the new place replaces the old. It guards the index below as well.
        ASSERT_EQ(banners.size(), 1u);
        EXPECT_EQ(banners[0].network, AdNetwork::AppLovin);
        EXPECT_FLOAT_EQ(banners[0].rect.x, 0.f);
        EXPECT_FLOAT_EQ(banners[0].rect.y, c.expectedTop);
        EXPECT_FLOAT_EQ(banners[0].rect.width, 800.f);
        EXPECT_FLOAT_EQ(banners[0].rect.height, 50.f);
    }
}

TEST_F(Sandbox, AnAdWhoseObjectIsGoneGetsNoMoreEvents) {
    Fill(AdNetwork::AudienceNetwork, AdKind::Interstitial);
    bool loaded = false;
    auto& holder = engine.CreateObject("Holder");
    auto ad = audience::InterstitialAd::Create("placement");
    ad->Register(holder);
    ad->InterstitialAdDidLoad = [&] { loaded = true; };
    ad->LoadAd();
    // The object goes before any frame has run, while the load is still unanswered. The ad itself
    // is kept alive by the local pointer, so the silence comes from the lost object and not from a
    // deleted ad.
    engine.Destroy(holder);
    Frames(3);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(ad->IsAttached());
}

TEST_F(Sandbox, AdColonyEventsReachEverySubscriber) {
    Fill(AdNetwork::AdColony, AdKind::Interstitial);
    adcolony::Ads::Configure("app", {}, {"zone"});
    int first = 0, second = 0;
    // The counters' addresses serve as two distinct keys, so neither subscription replaces the
    // other. Both must be removed at the end, since the handlers refer to these locals.
    adcolony::Ads::events().OnRequestInterstitial.Add(&first, [&](const adcolony::AdRef&) { ++first; });
    adcolony::Ads::events().OnRequestInterstitial.Add(&second, [&](const adcolony::AdRef&) { ++second; });
    adcolony::Ads::RequestInterstitialAd("zone", nullptr);
    Frames(2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    adcolony::Ads::events().RemoveAll(&first);
    adcolony::Ads::events().RemoveAll(&second);
}

}  // namespace
