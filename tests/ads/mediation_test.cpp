// The interstitial manager on "AddCall": start-up (the first scene's steps only at build index 0), the waterfall
// and its single-network steps, and the handlers of the five networks.
#include "platform/adnet/AdColony.h"
#include "platform/adnet/Chartboost.h"
#include "platform/adnet/Velto.h"
#include "tests/ads/AdsFixture.h"

using namespace eng;
using ads_test::AdsFixture;

namespace {

// Fixture for tests of the interstitial manager alone. Fills, settings and further scenes have to
// be set before StartAt, because the start-up loads are requested and answered inside it.
class Mediation : public AdsFixture {
protected:
    // Builds a scene at the given build index with just the manager in it, then settles so that
    // the start-up answers have arrived when the test goes on. The index decides whether the first
    // scene's steps run.
    void StartAt(int index) {
        BuildAt(index, [](Scene& s) { MakeAddCall(s); });
        Settle();
    }
};

TEST_F(Mediation, TheFirstSceneStartsChartboostCachingAndTheVeltoService) {
    StartAt(0);
    // Checks presence, not order: the entries may stand anywhere in the journal. No network is
    // filled here, so this is about what start-up asks for, not about what it gets.
    for (const char* entry : {"Chartboost CreateWithAppId", "Chartboost setAutoCacheAds True",
                              "Chartboost cacheInterstitial Default", "Velto FullScreenAds.Start test mode",
                              "AdColony Configure 1 zones all orientations", "AppLovin SetSdkKey",
                              "AppLovin InitializeSdk", "AppLovin PreloadInterstitial", "AudienceNetwork new InterstitialAd",
                              "AudienceNetwork Register AddCall", "AudienceNetwork LoadAd interstitial"})
        EXPECT_TRUE(sandbox.Journaled(entry)) << entry;
    EXPECT_TRUE(velto::FullScreenAds::started());
    EXPECT_TRUE(chartboost::Chartboost::isInitialized());
    // Configuration with the zone leads to the first request.
    EXPECT_TRUE(sandbox.Journaled("AdColony RequestInterstitialAd interstitial"));
}

// At index 1 the manager skips the Chartboost caching and the Velto start but still configures
// AdColony and preloads from AppLovin. The waterfall makes no such distinction and asks Velto and
// Chartboost anyway; without an ad from either, nothing comes on show.
TEST_F(Mediation, AnotherSceneSkipsTheFirstScenesStepsYetTheWaterfallConsultsBoth) {
    StartAt(1);
    EXPECT_FALSE(sandbox.Journaled("Chartboost cacheInterstitial Default"));
    EXPECT_FALSE(sandbox.Journaled("Chartboost setAutoCacheAds True"));
    EXPECT_FALSE(sandbox.Journaled("Velto FullScreenAds.Start test mode"));
    EXPECT_TRUE(sandbox.Journaled("AdColony Configure 1 zones all orientations"));
    EXPECT_TRUE(sandbox.Journaled("AppLovin PreloadInterstitial"));
    // The mark is taken after start-up, so the entries found below come from the waterfall call
    // itself.
    const auto mark = Mark();
    Send("ShowAllAddsMediation");
    EXPECT_TRUE(JournaledSince(mark, "Velto IsReady video"));
    EXPECT_TRUE(JournaledSince(mark, "Chartboost hasInterstitial Default"));
    EXPECT_FALSE(sandbox.suspended());
}

// The manager at index 1 does not start Velto itself, so a Velto ad in the second scene shows that
// the service started at index 0 outlives its scene.
TEST_F(Mediation, ServicesStartedInTheFirstSceneServeLaterScenes) {
    Fill(AdNetwork::Velto, AdKind::Interstitial);
    engine.RegisterScene("GamePlay", [](Scene& s) { MakeAddCall(s); });
    StartAt(0);
    engine.LoadScene(1);
    Settle();
    Send("ShowAllAddsMediation");
    ASSERT_TRUE(sandbox.suspended());
    EXPECT_EQ(OnShowNetwork(), AdNetwork::Velto);
}

// Fixes the waterfall's order: Velto, Audience Network, Chartboost, AppLovin, AdColony. It shows
// at most one ad per call and nothing when all five are empty.
TEST_F(Mediation, TheFirstNetworkWithAnAdReadyShowsIt) {
    struct Case {
        std::vector<AdNetwork> filled;
        std::optional<AdNetwork> shown;
    };
    // Each case drops the leading network of the case before, so the expected one moves down a
    // step. With Velto and Audience Network gone, for instance, Chartboost has to win although
    // AppLovin and AdColony are filled too.
    const Case cases[] = {
        {{AdNetwork::Velto, AdNetwork::AudienceNetwork, AdNetwork::Chartboost, AdNetwork::AppLovin, AdNetwork::AdColony},
         AdNetwork::Velto},
        {{AdNetwork::AudienceNetwork, AdNetwork::Chartboost, AdNetwork::AppLovin, AdNetwork::AdColony},
         AdNetwork::AudienceNetwork},
        {{AdNetwork::Chartboost, AdNetwork::AppLovin, AdNetwork::AdColony}, AdNetwork::Chartboost},
        {{AdNetwork::AppLovin, AdNetwork::AdColony}, AdNetwork::AppLovin},
        {{AdNetwork::AdColony}, AdNetwork::AdColony},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        AdSandbox fresh;  // a new run: nothing cached from the case before
        fresh.Attach(engine);
        for (AdNetwork n : c.filled) fresh.SetFill(n, AdKind::Interstitial, AdFill::Ad);
        StartAt(0);
        Send("ShowAllAddsMediation");
        const std::string_view what = c.shown ? AdNetworkName(*c.shown) : "nothing ready";
        // The empty case expects suspended() to be false; in the others an ad on show has
        // suspended the game.
        ASSERT_EQ(fresh.suspended(), c.shown.has_value()) << what;
        if (c.shown) {
            EXPECT_EQ(fresh.onShow()->network, *c.shown);
        }
        // Ends the ad before the scene changes. In the last case nothing is on show and there is
        // no ad to end.
        fresh.Close();
        engine.LoadScene("Reward");  // the scene's components unsubscribe from this sandbox before it goes
    }
}

// The single-network steps are called by name, and each must stay with its own network instead of
// going on down the waterfall.
TEST_F(Mediation, EachSingleNetworkStepShowsOnlyItsOwnNetwork) {
    struct Case {
        const char* method;
        AdNetwork network;
    };
    const Case cases[] = {
        {"VeltoVedioOnly", AdNetwork::Velto},
        {"FacebookAudiencInstersialOnly", AdNetwork::AudienceNetwork},
        {"ChartboostOnly", AdNetwork::Chartboost},
        {"AppLovinOnly", AdNetwork::AppLovin},
        {"AdColonyVedioOnly", AdNetwork::AdColony},
    };
    // Relies on the five networks having the values 0 to 4. All are filled at once, so a step that
    // strayed to another network would find an ad there and fail the comparison below.
    for (int n = 0; n < 5; ++n) Fill(AdNetwork(n), AdKind::Interstitial);
    StartAt(0);
    for (const auto& c : cases) {
        Send(c.method);
        ASSERT_TRUE(sandbox.suspended()) << c.method;
        EXPECT_EQ(OnShowNetwork(), c.network) << c.method;
        // The ad has to end before the next step, or suspended() would still be true from this one
        // and prove nothing about the next.
        sandbox.Close();
        Settle();
    }
    // With nothing ready a step shows nothing (and AppLovin preloads no second interstitial).
    Send("AppLovinOnly");
    EXPECT_FALSE(sandbox.suspended());
    // The single preload is the one from start-up; neither the AppLovin show in the loop nor the
    // empty call just made adds another.
    EXPECT_EQ(sandbox.JournalCount("AppLovin PreloadInterstitial"), 1);
}

// Velto can report a video ready and still have nothing to show. The waterfall has then already
// chosen Velto and does not go on, so the call ends without an ad even though Chartboost holds
// one.
TEST_F(Mediation, AReadyVeltoVideoWithoutShowableContentEndsTheWaterfall) {
    for (AdFill content : {AdFill::NotShowable, AdFill::Empty}) {
        AdSandbox fresh;
        fresh.Attach(engine);
        fresh.SetFill(AdNetwork::Velto, AdKind::Interstitial, content);
        fresh.SetFill(AdNetwork::Chartboost, AdKind::Interstitial, AdFill::Ad);
        StartAt(0);
        // Makes sure Chartboost really could have shown an ad; otherwise the empty screen below
        // would prove nothing.
        ASSERT_TRUE(chartboost::Chartboost::hasInterstitial(chartboost::CBLocation::Default));
        // Taken after the direct hasInterstitial question above, so that the search below covers
        // the waterfall's own questions and not the test's.
        const auto mark = fresh.journal().size();
        Send("ShowAllAddsMediation");
        EXPECT_FALSE(fresh.suspended()) << AdFillName(content);
        for (std::size_t i = mark; i < fresh.journal().size(); ++i)
            EXPECT_NE(fresh.journal()[i], "Chartboost hasInterstitial Default") << AdFillName(content);
        engine.LoadScene("Reward");
    }
}

// Showing the Audience Network interstitial clears isLoaded at once and starts loading a
// successor. A second call before that load answers has to pass this network over and ask the
// later ones, not show an ad that is still loading.
TEST_F(Mediation, TwoQuickCallsWithOnlyAnAudienceInterstitialLoaded) {
    Fill(AdNetwork::AudienceNetwork, AdKind::Interstitial);
    StartAt(0);
    ASSERT_TRUE(Manager().isLoaded);
    Send("ShowAllAddsMediation");
    ASSERT_TRUE(sandbox.suspended());
    EXPECT_EQ(OnShowNetwork(), AdNetwork::AudienceNetwork);
    EXPECT_FALSE(Manager().isLoaded);
    const auto mark = Mark();
    Send("ShowAllAddsMediation");  // the next interstitial is still loading
    EXPECT_TRUE(JournaledSince(mark, "Chartboost hasInterstitial Default"));
    EXPECT_TRUE(JournaledSince(mark, "AppLovin HasPreloadedInterstitial"));
    EXPECT_FALSE(JournaledSince(mark, "AudienceNetwork Show interstitial"));
    // AdColony comes last in the waterfall and goes by this pointer; null means it had nothing to
    // show either.
    EXPECT_EQ(Manager().Ad, nullptr);
}

// The successor's load may answer before the shown ad's close does. The close handler must then
// release the old ad and leave the successor, already in interstitialAd, loaded and undisposed.
TEST_F(Mediation, ASuccessorThatLoadedBeforeItsPredecessorClosedIsShownNext) {
    Fill(AdNetwork::AudienceNetwork, AdKind::Interstitial);
    StartAt(0);
    Send("ShowAllAddsMediation");
    auto shown = Manager().interstitialAd;  // already the successor, loading
    ASSERT_NE(shown, nullptr);
    sandbox.Close();
    Frames(1);  // the successor's load answers before the predecessor's close
    const auto& lines = engine.log().lines();
    // Searching from the end finds the latest load line, which is the successor's and not the one
    // from start-up.
    auto loaded = std::find(lines.rbegin(), lines.rend(), "Interstitial ad loaded.");
    auto closed = std::find(lines.rbegin(), lines.rend(), "Interstitial ad did close.");
    ASSERT_NE(closed, lines.rend());
    // Distances count back from the end of the log, so the larger one is the earlier line. If the
    // close is the last line and the load stands just before it, this compares 1 with 0. That the
    // successor's load did arrive is shown by isLoaded below.
    EXPECT_GT(loaded - lines.rbegin(), closed - lines.rbegin()) << "loaded after the close";
    EXPECT_TRUE(Manager().isLoaded);
    // Both flags hold together: didClose speaks of the ad that has gone, isLoaded of the one
    // waiting.
    EXPECT_TRUE(Manager().didClose);
    EXPECT_EQ(Manager().interstitialAd, shown);
    EXPECT_FALSE(shown->disposed());  // the close released the shown one, not the successor
    Send("ShowAllAddsMediation");
    ASSERT_TRUE(sandbox.suspended());
    EXPECT_EQ(OnShowNetwork(), AdNetwork::AudienceNetwork);
}

// Follows two ads, one closed properly and one that breaks off, because the handlers log different
// lines for the two endings.
TEST_F(Mediation, TheAudienceInterstitialsEventsAreLogged) {
    Fill(AdNetwork::AudienceNetwork, AdKind::Interstitial);
    StartAt(0);
    EXPECT_TRUE(Logged("Interstitial ad loaded."));
    Send("ShowAllAddsMediation");
    EXPECT_FALSE(Logged("Interstitial ad logged impression."));  // not inside the call
    sandbox.Click();
    sandbox.Close();
    Frames(1);
    EXPECT_TRUE(Logged("Interstitial ad logged impression."));
    EXPECT_TRUE(Logged("Interstitial ad clicked."));
    EXPECT_TRUE(Logged("Interstitial ad did close."));
    // A normal close does not lead to this line; it goes with an ad whose activity ended without a
    // close, which the second half brings about.
    EXPECT_FALSE(Logged("Game should resume."));
    // An ad that ends without its close.
    Settle();
    Send("ShowAllAddsMediation");
    sandbox.Fail();
    Frames(1);
    EXPECT_TRUE(Logged("Interstitial activity destroyed without being closed first."));
    EXPECT_TRUE(Logged("Game should resume."));
}

TEST_F(Mediation, AFailedAudienceLoadIsLoggedAndNotRetried) {
    StartAt(0);
    // Gives a retry thirty frames in which to appear. The count of one below is the request made
    // at start-up.
    Frames(30);
    EXPECT_TRUE(Logged("Interstitial ad failed to load with error: No fill"));
    EXPECT_EQ(sandbox.JournalCount("AudienceNetwork LoadAd interstitial"), 1);
    EXPECT_FALSE(Manager().isLoaded);
}

// Expiry clears the manager's pointer and requests no replacement, so from then on the waterfall
// finds no AdColony ad and does not ask for one either.
TEST_F(Mediation, AnExpiredAdColonyAdIsPassedOverForTheRestOfTheScene) {
    Fill(AdNetwork::AdColony, AdKind::Interstitial);
    StartAt(0);
    ASSERT_NE(Manager().Ad, nullptr);
    EXPECT_TRUE(Logged("AdColony.Event.OnRequestInterstitial called"));
    // The return value is the number of ads that expired: the one the start-up request brought.
    EXPECT_EQ(sandbox.ExpireAdColonyAds(), 1);
    Frames(1);
    EXPECT_TRUE(Logged("AdColony.Event.OnExpiring called"));
    EXPECT_EQ(Manager().Ad, nullptr);
    const auto mark = Mark();
    Send("ShowAllAddsMediation");
    // The frames let a delayed request or show come to light before the checks below.
    Frames(30);
    EXPECT_FALSE(sandbox.suspended());
    EXPECT_FALSE(JournaledSince(mark, "AdColony RequestInterstitialAd interstitial"));
}

// Showing an AdColony ad does not clear the manager's pointer; a newly arrived ad replaces it.
// Until then a further call hands over the same, already used ad.
TEST_F(Mediation, TheSameAdColonyAdIsHandedOverAgainUntilANewOneArrives) {
    Fill(AdNetwork::AdColony, AdKind::Interstitial);
    StartAt(0);
    // Set after StartAt, so the first ad arrives normally and only the follow-ups are slow. One
    // frame passes in this test, far fewer than 60, so no new ad can replace the first.
    sandbox.SetLoadFrames(AdNetwork::AdColony, AdKind::Interstitial, 60);  // follow-up answers come late
    auto first = Manager().Ad;
    ASSERT_NE(first, nullptr);
    Send("ShowAllAddsMediation");
    ASSERT_TRUE(sandbox.suspended());
    sandbox.Close();
    Frames(1);
    EXPECT_TRUE(Logged("AdColony.Event.OnClosed called, expired: True"));
    EXPECT_EQ(Manager().Ad, first);  // the show did not clear it
    Send("ShowAllAddsMediation");
    EXPECT_EQ(sandbox.JournalCount("AdColony ShowAd #1"), 2);
    // One request from start-up and two follow-ups, none of them answered yet.
    EXPECT_EQ(sandbox.JournalCount("AdColony RequestInterstitialAd interstitial"), 3);
    EXPECT_FALSE(sandbox.suspended());  // AdColony does not show a used ad twice
}

// Nothing is filled, so the request made after configuration fails. The log gives the zone by its
// name in the settings and not by its id.
TEST_F(Mediation, AFailedAdColonyRequestIsLoggedByZoneNameAndKeepsTheAd) {
    StartAt(0);
    EXPECT_TRUE(Logged("AdColony.Event.OnRequestInterstitialFailedWithZone called, zone: interstitial"));
    EXPECT_EQ(Manager().Ad, nullptr);
}

TEST_F(Mediation, AdColonyEventsWithoutAnActionAreLogged) {
    Fill(AdNetwork::AdColony, AdKind::Interstitial);
    StartAt(0);
    sandbox.SendAdColonyCustomMessage("promo", "spring sale");
    sandbox.OfferAdColonyPurchase("coins_pack");
    Send("AdColonyVedioOnly");
    // All three events are delivered in this one frame, while the ad is still on show.
    Frames(1);
    EXPECT_TRUE(Logged("AdColony.Event.OnCustomMessageReceived called\n\ttype: promo\n\tmessage: spring sale"));
    EXPECT_TRUE(Logged("AdColony.Event.OnIAPOpportunity called"));
    EXPECT_TRUE(Logged("AdColony.Event.OnOpened called"));
}

TEST_F(Mediation, AConfigurationWithoutZonesRequestsNothing) {
    auto settings = ads_test::TestSettings();
    settings["ads"]["adcolony"]["zones"]["interstitial"] = "";
    // The settings must be in place before the scene is built, since the manager configures
    // AdColony from them during start-up.
    engine.SetSettings(settings);
    Fill(AdNetwork::AdColony, AdKind::Interstitial);
    StartAt(0);
    EXPECT_TRUE(Logged("AdColony.Event.OnConfigurationCompleted called"));
    EXPECT_FALSE(sandbox.Journaled("AdColony RequestInterstitialAd unlisted zone"));
    EXPECT_FALSE(sandbox.Journaled("AdColony RequestInterstitialAd interstitial"));
}

TEST_F(Mediation, ChartboostShowsAndCachesTheNextAppLovinPreloadsOnce) {
    Fill(AdNetwork::Chartboost, AdKind::Interstitial);
    Fill(AdNetwork::AppLovin, AdKind::Interstitial);
    StartAt(0);
    Send("ShowAllAddsMediation");
    EXPECT_EQ(OnShowNetwork(), AdNetwork::Chartboost);
    // One cache request from start-up and one made along with the show, so that the next ad is
    // already on its way.
    EXPECT_EQ(sandbox.JournalCount("Chartboost cacheInterstitial Default"), 2);
    sandbox.Close();
    Settle();
    // The second Chartboost ad was cached during Settle, while the fill was still there. Taking
    // the fill away now keeps a third from arriving once that one is used up.
    sandbox.SetFill(AdNetwork::Chartboost, AdKind::Interstitial, AdFill::None);
    chartboost::Chartboost::showInterstitial(chartboost::CBLocation::Default);  // uses up the cached one
    sandbox.Close();
    Send("ShowAllAddsMediation");
    EXPECT_EQ(OnShowNetwork(), AdNetwork::AppLovin);
    sandbox.Close();
    Settle();
    Send("ShowAllAddsMediation");
    EXPECT_FALSE(sandbox.suspended());
    // AppLovin's only preloaded interstitial was used by the previous call and is not replaced,
    // which is why the last call found nothing at any network.
    EXPECT_EQ(sandbox.JournalCount("AppLovin PreloadInterstitial"), 1);
}

// Handlers are tied to the object being shown: hiding it removes all 17, showing it adds them
// again. Coming back to exactly 17 means none was left behind or added twice.
TEST_F(Mediation, ChartboostHandlersAreSubscribedWhileEnabled) {
    StartAt(0);
    auto& events = chartboost::Chartboost::events();
    EXPECT_EQ(events.CountOf(&Manager()), 17u);
    // Kept from before the object is hidden, so that it can be shown again without looking it up
    // by name.
    auto* manager = &Manager();
    engine.Find("AddCall")->SetShown(false);
    EXPECT_EQ(events.CountOf(manager), 0u);
    manager->object().SetShown(true);
    EXPECT_EQ(events.CountOf(manager), 17u);
    // Showing the object again repeats the Chartboost creation, hence one entry from start-up and
    // one from here.
    EXPECT_EQ(sandbox.JournalCount("Chartboost CreateWithAppId"), 2);
}

TEST_F(Mediation, OpenRewardSceneLoadsBuildIndexOne) {
    engine.RegisterScene("GamePlay", [](Scene&) {});
    StartAt(0);
    Manager().CallLater("OpenRewardScene", 0.f);  // as a button does, inside a frame
    Frames(1);
    EXPECT_EQ(engine.scene().buildIndex(), 1);
}

TEST_F(Mediation, WithoutABuildIndexOneOpenRewardSceneOnlyLogs) {
    // With a single scene in the list, build index 1 does not exist. The handler must then stay in
    // the current scene and log the fact.
    engine.SetBuildList({"Menu"});
    StartAt(0);
    Manager().CallLater("OpenRewardScene", 0.f);
    Frames(1);
    EXPECT_EQ(engine.scene().name(), "Menu");
    EXPECT_TRUE(Logged("AddCallManager2019 on \"AddCall\": no scene at build index 1 to open"));
}

// The networks' events outlive a scene, so a component that stayed subscribed would be called
// after its destruction. Leaving the scene has to bring the counts to zero.
TEST_F(Mediation, AGoneSceneLeavesNoSubscriberBehind) {
    engine.RegisterScene("GamePlay", [](Scene&) {});
    StartAt(0);
    // Without subscribers beforehand the zero below would mean nothing.
    ASSERT_GT(adcolony::Ads::events().OnRequestInterstitial.count(), 0u);
    engine.LoadScene(1);
    EXPECT_EQ(adcolony::Ads::events().OnRequestInterstitial.count(), 0u);
    EXPECT_EQ(chartboost::Chartboost::events().didInitialize.count(), 0u);
    // AdColony still answers the first scene's requests; nobody from that scene is called.
    Fill(AdNetwork::AdColony, AdKind::Interstitial);
    // The fill came only after the scene was left, so start-up cannot have logged the success line
    // already. If it appears below, a handler from the old scene was called.
    adcolony::Ads::RequestInterstitialAd("ac-zone-inter", nullptr);
    Settle();
    EXPECT_FALSE(Logged("AdColony.Event.OnRequestInterstitial called"));
}

// Drives loads, shows, closes and a failed request through the networks, then looks for each
// configured secret in the whole log and the whole journal.
TEST_F(Mediation, IdsAndKeysNeverReachTheLogOrTheJournal) {
    for (int n = 0; n < 5; ++n)
        for (int k = 0; k < 3; ++k) Fill(AdNetwork(n), AdKind(k));
    StartAt(0);
    for (int i = 0; i < 4; ++i) {
        Send("ShowAllAddsMediation");
        sandbox.Close();
        Settle();
    }
    // Brings about the failure path too, where a handler logs the zone and could let its id slip
    // through.
    sandbox.SetFill(AdNetwork::AdColony, AdKind::Interstitial, AdFill::None);
    Send("RequestAdColony");
    Settle();
    for (const auto& secret : ads_test::kSecrets) {
        for (const auto& line : engine.log().lines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
        for (const auto& entry : sandbox.journal()) EXPECT_EQ(entry.find(secret), std::string::npos) << entry;
    }
}

}  // namespace
