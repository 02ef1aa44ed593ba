// The rewarded-video chain (Velto, AppLovin, AdColony, Chartboost), its status labels and the reward payment.
#include <climits>
#include <optional>

#include "ads/AddColonyRewardVedio2019.h"
#include "ads/AppLovinRewardedVedio2019.h"
#include "ads/ChartboostRewadedVedio2019.h"
#include "ads/FbRewardedVedio2019.h"
#include "ads/VeltoRewardedVedio2019.h"
#include "platform/store/Store.h"
#include "tests/ads/AdsFixture.h"

using namespace eng;
using ads_test::AdsFixture;

namespace {

// The label objects of the four links, in chain order. BuildChain creates them under these names.
constexpr const char* kLabels[] = {"StatusVelto", "StatusApLovin", "StatusAddColony", "StatusChartboost"};

// Fixture for the rewarded chain. The four pointers are set while the scene is built and belong to
// its components, so they are usable only until that scene is left.
class Rewarded : public AdsFixture {
protected:
    VeltoRewardedVedio2019* velto = nullptr;
    AppLovinRewardedVedio2019* applovin = nullptr;
    AddColonyRewardVedio2019* adcolony = nullptr;
    ChartboostRewadedVedio2019* chartboost = nullptr;

    // The "AddCall" manager (whose start-up the chain relies on) and the chain on "Rewarded", in the first scene.
    void BuildChain(bool labels = true, std::function<void(VeltoRewardedVedio2019&)> configure = {}) {
        // A test may store its own starting amount before it builds the chain; 100 is only the
        // default.
        if (!store.HasKey("TotalCoins")) store.SetInt("TotalCoins", 100);
        // labels and configure are copied into the builder, while the component pointers are
        // reached through the fixture, which is how they get filled in.
        BuildAt(0, [&, labels, configure](Scene& s) {
            MakeAddCall(s);
            auto& obj = s.CreateObject("Rewarded");
            velto = &obj.Attach<VeltoRewardedVedio2019>();
            applovin = &obj.Attach<AppLovinRewardedVedio2019>();
            adcolony = &obj.Attach<AddColonyRewardVedio2019>();
            chartboost = &obj.Attach<ChartboostRewadedVedio2019>();
            velto->DB_Key = "TotalCoins";
            velto->IsRewardedValueInt = true;
            velto->RewardedValueInt = 25;
            // The links are joined by plain pointers: Velto to AppLovin to AdColony to Chartboost.
            // The reward settings sit on the Velto component alone, and the others pay by them.
            velto->appLovinRewardedVedioScriptRef = applovin;
            applovin->addColonyRewardedVedioScriptRef = adcolony;
            adcolony->CBRewardedVedioScriptRef = chartboost;
            // Runs after the defaults above, so a test overrides just what it needs.
            if (configure) configure(*velto);
            if (labels)
                for (const char* name : kLabels) s.CreateObject(name).Attach<Text>().text = "-";
        });
        Settle();
    }
    // Starts the chain at its first link, calling the method by name. It returns void because
    // ASSERT_NE may be used only in such a function, and a failure there leaves this helper, not
    // the test.
    void Request() {
        auto* obj = engine.Find("Rewarded");
        ASSERT_NE(obj, nullptr);
        EXPECT_TRUE(obj->CallByName("VeltoRewardedVedioOnly"));
    }
    // Usable only when the chain was built with labels; the Payment test checks its own flag
    // before calling it.
    std::string Label(const char* name) { return engine.Find(name)->Find<Text>()->text; }
    int Coins() { return store.GetInt("TotalCoins"); }
};

// The chain's order.

struct ChainCase {
    const char* name;
    AdNetwork filled;  // the one network with a rewarded video
    // When set, nothing is filled and the network given in filled is ignored.
    bool none;         // nothing anywhere
};
// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class ChainOrder : public Rewarded, public ::testing::WithParamInterface<ChainCase> {};

// With one network filled, the links before it have nothing and must pass the request on. An
// AdColony case, for example, gets there only if Velto and AppLovin both let it through.
TEST_P(ChainOrder, TheFirstLinkWithAVideoShowsIt) {
    if (!GetParam().none) Fill(GetParam().filled, AdKind::Rewarded);
    BuildChain();
    // Start-up caches a Chartboost video as well, so the count is compared with its value just
    // before the request.
    const int cachesBefore = sandbox.JournalCount("Chartboost cacheRewardedVideo Default");
    Request();
    Frames(1);  // Chartboost asks the game before it shows
    if (GetParam().none) {
        EXPECT_FALSE(sandbox.suspended());
        // The last link, finding nothing to show, caches a video for a later request: exactly one
        // more entry.
        EXPECT_EQ(sandbox.JournalCount("Chartboost cacheRewardedVideo Default"), cachesBefore + 1);
        return;
    }
    ASSERT_TRUE(sandbox.suspended());
    EXPECT_EQ(OnShowNetwork(), GetParam().filled);
    EXPECT_EQ(sandbox.onShow()->kind, AdKind::Rewarded);
}

INSTANTIATE_TEST_SUITE_P(Links, ChainOrder,
                         ::testing::Values(ChainCase{"Velto", AdNetwork::Velto, false},
                                           ChainCase{"AppLovin", AdNetwork::AppLovin, false},
                                           ChainCase{"AdColony", AdNetwork::AdColony, false},
                                           ChainCase{"Chartboost", AdNetwork::Chartboost, false},
                                           ChainCase{"NothingAnywhere", AdNetwork::Velto, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Fixes the order of the questions and that no others are asked. AdColony leaves no entry, since
// its link goes by the ad it holds and has none here; Chartboost leaves two, the question and the
// cache request that follows a no.
TEST_F(Rewarded, TheChainAsksEachNetworkInTurn) {
    BuildChain();
    const auto mark = Mark();
    Request();
    std::vector<std::string> asked;
    for (std::size_t i = mark; i < sandbox.journal().size(); ++i) asked.push_back(sandbox.journal()[i]);
    EXPECT_EQ(asked, (std::vector<std::string>{"Velto IsReady rewardedVideo", "AppLovin IsIncentInterstitialReady",
                                               "Chartboost hasRewardedVideo Default",
                                               "Chartboost cacheRewardedVideo Default"}));
}

TEST_F(Rewarded, AReadyVeltoPlacementWithoutShowableContentEndsTheChain) {
    Fill(AdNetwork::Velto, AdKind::Rewarded, AdFill::NotShowable);
    // AppLovin is filled so that a chain which wrongly went on would show an ad and be noticed.
    Fill(AdNetwork::AppLovin, AdKind::Rewarded);
    BuildChain();
    const auto mark = Mark();
    Request();
    Frames(1);
    EXPECT_FALSE(sandbox.suspended());
    EXPECT_FALSE(JournaledSince(mark, "AppLovin IsIncentInterstitialReady"));
}

// Velto.

TEST_F(Rewarded, AVeltoVideoPaysOnlyWhenFinishedAndOnce) {
    struct Case {
        // How the ad ends, as a pointer to the sandbox's member function; it is applied to the
        // fixture's sandbox in the loop.
        bool (AdSandbox::*end)();
        const char* label;
        int coins;
    };
    // A close counts as a skip, and only a finished video pays: 100 + 25 = 125. The other three
    // endings leave the 100 as they were.
    const Case cases[] = {{&AdSandbox::Finish, "User Rewarded", 125},
                          {&AdSandbox::Skip, "User Skiped", 100},
                          {&AdSandbox::Close, "User Skiped", 100},
                          {&AdSandbox::Fail, "User Failed", 100}};
    Fill(AdNetwork::Velto, AdKind::Rewarded);
    BuildChain();
    for (const auto& c : cases) {
        store.SetInt("TotalCoins", 100);
        Request();
        ASSERT_TRUE(sandbox.suspended());
        (sandbox.*c.end)();
        EXPECT_EQ(Label("StatusVelto"), "-") << "the result comes after the call";
        // More frames than the result needs, so that a second payment would have time to show up
        // as 150.
        Frames(5);
        EXPECT_EQ(Label("StatusVelto"), c.label);
        EXPECT_EQ(Coins(), c.coins) << c.label;
        // Skip and Close write the same text. Without this reset the second of them would pass on
        // the label left by the first.
        engine.Find("StatusVelto")->Find<Text>()->text = "-";
    }
}

// The scene is left while its ad is still on show and the video finishes afterwards. With the
// component gone, nobody takes the result and the coins stay at 100.
TEST_F(Rewarded, AResultForAGoneSceneIsDropped) {
    Fill(AdNetwork::Velto, AdKind::Rewarded);
    engine.RegisterScene("GamePlay", [](Scene&) {});
    BuildChain();
    Request();
    engine.LoadScene(1);
    sandbox.Finish();
    Frames(2);
    EXPECT_EQ(Coins(), 100);
}

// A finished Velto video pays by the chain's settings; every link pays through the same procedure.
struct PaymentCase {
    const char* name;
    bool labels;
    const char* key;  // DB_Key
    bool isInt;
    int amount;
    std::optional<double> before;  // nullopt: no such key
    // Empty when the key must still be missing afterwards: a payment may add to a key but not
    // create one.
    std::optional<double> after;
};
void PrintTo(const PaymentCase& c, std::ostream* os) { *os << c.name; }

class Payment : public Rewarded, public ::testing::WithParamInterface<PaymentCase> {};

TEST_P(Payment, AddsTheAmountToTheKey) {
    const PaymentCase& c = GetParam();
    // Stored before the chain is built, so that BuildChain finds TotalCoins present and does not
    // replace it with its default.
    if (c.before) {
        if (c.isInt) store.SetInt(c.key, static_cast<int>(*c.before));
        else store.SetFloat(c.key, static_cast<float>(*c.before));
    }
    Fill(AdNetwork::Velto, AdKind::Rewarded);
    BuildChain(c.labels, [&c](VeltoRewardedVedio2019& v) {
        v.DB_Key = c.key;
        v.IsRewardedValueInt = c.isInt;
        // The amount goes into the field the flag selects and the other is zero, so paying from
        // the wrong field would leave the stored value unchanged and fail the test.
        v.RewardedValueInt = c.isInt ? c.amount : 0;
        v.RewardedValueFloat = c.isInt ? 0 : c.amount;
    });
    Request();
    sandbox.Finish();
    Frames(1);
    if (c.labels) {
        EXPECT_EQ(Label("StatusVelto"), "User Rewarded");  // also when nothing could be paid
    }
    if (!c.after) {
        EXPECT_FALSE(store.HasKey(c.key));
    } else if (c.isInt) {
        EXPECT_EQ(store.GetInt(c.key), static_cast<int>(*c.after));
    } else {
        EXPECT_FLOAT_EQ(store.GetFloat(c.key), static_cast<float>(*c.after));
    }
}

// The two saturating cases start 5 from a limit and pay 25 towards it, which would overshoot by
// 20; the sum must stop at the limit instead of wrapping round. A double holds every 32-bit
// integer exactly, so carrying these values as double loses nothing.
INSTANTIATE_TEST_SUITE_P(
    Rewarded, Payment,
    ::testing::Values(PaymentCase{"IntKey", true, "TotalCoins", true, 25, 100, 125},
                      PaymentCase{"FloatKeyGetsTheWholeAmount", true, "Bonus", false, 5, 2.5, 7.5},
                      PaymentCase{"AKeyThatDoesNotExistIsPaidNothing", true, "NoSuchKey", true, 25, {}, {}},
                      PaymentCase{"WithoutLabels", false, "TotalCoins", true, 25, 100, 125},
                      PaymentCase{"SaturatesAtTheLargestInt", true, "TotalCoins", true, 25, INT32_MAX - 5, INT32_MAX},
                      PaymentCase{"SaturatesAtTheSmallestInt", true, "TotalCoins", true, -25, INT32_MIN + 5,
                                  INT32_MIN}),
    [](const auto& info) { return std::string(info.param.name); });

// AppLovin.

TEST_F(Rewarded, AppLovinEventTextsActInTheirOrder) {
    struct Case {
        const char* text;
        const char* label;  // "-": unchanged
        int coins;
        bool loads;  // a new rewarded load follows
    };
    // The texts are searched for known words. In the fifth case both a reward and a hidden word
    // occur; the reward is tested first, so it pays and no load follows. The 10 in the fourth text
    // is not used: the payment is the game's 25.
    const Case cases[] = {
        {"LOADEDREWARDED", "-", 100, false},
        {"HIDDENREWARDED", "-", 100, true},
        {"LOADREWARDEDFAILED", "LoadFail Add", 100, false},
        {"REWARDAPPROVEDINFO|10|Coins", "User Rewarded", 125, false},
        {"REWARDAPPROVEDINFO HIDDENREWARDED", "User Rewarded", 125, false},  // the first test that matches acts
        {"VIDEOBEGAN", "-", 100, false},
    };
    Fill(AdNetwork::AppLovin, AdKind::Rewarded);
    BuildChain();
    for (const auto& c : cases) {
        store.SetInt("TotalCoins", 100);
        engine.Find("StatusApLovin")->Find<Text>()->text = "-";
        // Read anew for each case, since the hidden event in an earlier case has already added a
        // load.
        const int loads = sandbox.JournalCount("AppLovin LoadRewardedInterstitial");
        // Calls the handler directly, so it acts at once. No frame runs in this loop, which keeps
        // the answer to the new load from changing a label between cases.
        engine.Find("Rewarded")->CallByName("onAppLovinEventReceived", c.text);
        EXPECT_EQ(Label("StatusApLovin"), c.label) << c.text;
        EXPECT_EQ(Coins(), c.coins) << c.text;
        EXPECT_EQ(sandbox.JournalCount("AppLovin LoadRewardedInterstitial"), loads + (c.loads ? 1 : 0)) << c.text;
    }
}

TEST_F(Rewarded, AnAppLovinVideoWatchedToTheEndPaysAndLoadsTheNext) {
    Fill(AdNetwork::AppLovin, AdKind::Rewarded);
    BuildChain();
    Request();
    ASSERT_TRUE(sandbox.suspended());
    sandbox.Finish();
    Frames(1);
    EXPECT_EQ(Label("StatusApLovin"), "User Rewarded");
    EXPECT_EQ(Coins(), 125);
    // One load from start-up and one after the video was hidden. Without the second, the request
    // below would find AppLovin empty.
    EXPECT_EQ(sandbox.JournalCount("AppLovin LoadRewardedInterstitial"), 2);
    Settle();
    Request();
    EXPECT_EQ(OnShowNetwork(), AdNetwork::AppLovin);
}

TEST_F(Rewarded, AFailedStartUpLoadShowsOnItsLinksLabel) {
    BuildChain();  // nothing filled: AppLovin's load and Chartboost's cache both fail
    EXPECT_EQ(Label("StatusApLovin"), "LoadFail Add");
    EXPECT_EQ(Label("StatusChartboost"), "Failed To Load");
}

TEST_F(Rewarded, ALinkWithoutTheRewardSettingsBesideItPaysNothingAndSaysSo) {
    // BuildChain is not used here, so the starting amount has to be stored by hand.
    store.SetInt("TotalCoins", 100);
    BuildAt(0, [](Scene& s) {
        MakeAddCall(s);
        // The link stands alone on its object, without the Velto component that holds the key and
        // the amount. An approved reward must then be logged and dropped, with no payment to a
        // default key.
        s.CreateObject("Lonely").Attach<AppLovinRewardedVedio2019>();
    });
    Settle();
    engine.Find("Lonely")->CallByName("onAppLovinEventReceived", "REWARDAPPROVEDINFO");
    EXPECT_EQ(Coins(), 100);
    EXPECT_TRUE(Logged(
        "AppLovinRewardedVedio2019 on \"Lonely\": no VeltoRewardedVedio2019 beside it to pay the reward by"));
}

// AdColony.

TEST_F(Rewarded, AnAdColonyRewardWithoutSuccessPaysNothing) {
    Fill(AdNetwork::AdColony, AdKind::Rewarded);
    BuildChain();
    ASSERT_NE(adcolony->Ad, nullptr);
    // The AdColony link asks for both popups when it requests its ad; the options travel with the
    // ad it receives.
    EXPECT_TRUE(adcolony->Ad->Options.ShowPrePopup && adcolony->Ad->Options.ShowPostPopup);
    Request();
    ASSERT_TRUE(sandbox.suspended());
    // A skipped video still brings a reward event, but with success False. The handler has to look
    // at that value and not take the event itself as a reward.
    sandbox.Skip();
    Frames(1);
    EXPECT_EQ(Label("StatusAddColony"), "User Not Rewarded");
    EXPECT_EQ(Coins(), 100);
    // Both AdColony subscribers, the manager and this link, log the reward with its four values.
    EXPECT_EQ(LogCount("AdColony.Event.OnRewardGranted called\n\tzoneId: rewarded\n\tsuccess: False\n\tname: Coins"
                       "\n\tamount: 10"),
              2);

    Settle();  // the follow-up request brought a new ad
    Request();
    ASSERT_TRUE(sandbox.suspended());
    sandbox.Finish();
    Frames(1);
    EXPECT_EQ(Label("StatusAddColony"), "User Rewarded");
    // The event names an amount of 10, yet 25 are paid: the game's own setting decides, as it does
    // for the other links.
    EXPECT_EQ(Coins(), 125);
}

// AdColony's events go to all subscribers, whoever made the request. Only a rewarded ad is filled
// here, and still the interstitial manager holds it as well; on expiry both pointers must be
// cleared, or one would keep a dead ad.
TEST_F(Rewarded, AnAdEitherAdColonyComponentRequestedLandsInBoth) {
    Fill(AdNetwork::AdColony, AdKind::Rewarded);
    BuildChain();
    ASSERT_NE(adcolony->Ad, nullptr);
    EXPECT_EQ(Manager().Ad, adcolony->Ad);
    sandbox.ExpireAdColonyAds();
    Frames(1);
    EXPECT_EQ(adcolony->Ad, nullptr);
    EXPECT_EQ(Manager().Ad, nullptr);
}

// Chartboost.

TEST_F(Rewarded, ChartboostHandlersWriteTheirTexts) {
    BuildChain();
    using chartboost::CBLocation;
    struct Case {
        std::function<void(ChartboostRewadedVedio2019&)> call;
        const char* text;
    };
    const Case cases[] = {
        {[](auto& c) { c.didFailToLoadRewardedVideo(CBLocation::Default, chartboost::CBImpressionError::NoAdFound); },
         "Failed To Load"},
        {[](auto& c) { c.didDismissRewardedVideo(CBLocation::Default); }, "Dismiss Vedio"},
        {[](auto& c) { c.didCloseRewardedVideo(CBLocation::Default); }, "Vedio Closed by User"},
        {[](auto& c) { c.didClickRewardedVideo(CBLocation::Default); }, "User Click Vedio"},
        {[](auto& c) { c.didCompleteRewardedVideo(CBLocation::Default, 99); }, "Complete Vedio, Reward User Here"},
        {[](auto& c) { c.didDisplayRewardedVideo(CBLocation::Default); }, "Display Vedio"},
        {[](auto& c) { c.didCacheRewardedVideo(CBLocation::Default); }, "-"},
    };
    for (const auto& c : cases) {
        // The label is reset first, so that the text read below comes from this handler and a
        // handler that writes nothing can be told by the remaining dash.
        engine.Find("StatusChartboost")->Find<Text>()->text = "-";
        c.call(*chartboost);
        EXPECT_EQ(Label("StatusChartboost"), c.text);
    }
    EXPECT_EQ(Coins(), 125);  // the completion paid, by the game's amount and not Chartboost's
}

TEST_F(Rewarded, AChartboostVideoWatchedToTheEndPaysOnce) {
    Fill(AdNetwork::Chartboost, AdKind::Rewarded);
    BuildChain();
    Request();
    Frames(1);
    ASSERT_TRUE(sandbox.suspended());
    sandbox.Click();
    sandbox.Finish();
    Frames(3);
    // The completion and the close both write to this label; the close text standing at the end
    // shows that the close was handled last.
    EXPECT_EQ(Label("StatusChartboost"), "Vedio Closed by User");
    // Click, completion and close all arrive for this one video, yet the total rises by a single
    // 25.
    EXPECT_EQ(Coins(), 125);
}

TEST_F(Rewarded, ChartboostShowsNothingWhenTheGameSaysNo) {
    Fill(AdNetwork::Chartboost, AdKind::Rewarded);
    BuildChain();
    // Chartboost asks the game before showing, and this field is the answer. It can be set only
    // now, since the component exists once the chain is built.
    chartboost->showRewardedVideo = false;
    Request();
    // The question is put during a frame. Without it nothing would be on show whatever the answer,
    // and the check below would prove nothing.
    Frames(1);
    EXPECT_FALSE(sandbox.suspended());
    EXPECT_TRUE(sandbox.Journaled("Chartboost showRewardedVideo declined by the game"));
}

// The Audience Network component.

TEST_F(Rewarded, TheAudienceRewardedVideoIsOnlyMade) {
    FbRewardedVedio2019* fb = nullptr;
    BuildAt(0, [&](Scene& s) { fb = &s.CreateObject("Fb").Attach<FbRewardedVedio2019>(); });
    EXPECT_TRUE(engine.Find("Fb")->CallByName("LoadAdd"));
    ASSERT_NE(fb->rewardedVideoAd, nullptr);
    EXPECT_EQ(fb->rewardedVideoAd->placementId(), "YOUR_PLACEMENT_ID");
    Frames(3);
    EXPECT_FALSE(sandbox.Journaled("AudienceNetwork LoadAd rewarded"));
}

}  // namespace
