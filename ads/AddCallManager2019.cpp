/*
 * Fills its ids from the settings, starts the ad networks and then shows one interstitial per call
 * to ShowAllAddsMediation. Wake has to run first, because Enabled and Begin hand the ids to the
 * networks. After that the networks answer through callbacks, which leave their results in Ad and
 * isLoaded, and the Show steps read these or ask the network directly whether an ad is ready.
 * Chartboost handlers live from Enabled to Disabled, AdColony handlers from Begin to Destroyed.
 */
#include "ads/AddCallManager2019.h"

#include "ads/AdColonyHandlers.h"
#include "ads/AdSettings.h"
#include "ads/ChartboostHandlers.h"
#include "platform/adnet/AppLovin.h"
#include "platform/adnet/Velto.h"
#include "platform/engine/Engine.h"

using chartboost::CBLocation;
using chartboost::Chartboost;

namespace {

// Pairs each id field with its place in the settings. A new id needs a row here, or an empty field
// stays empty.
constexpr IdSetting<AddCallManager2019> kIdSettings[] = {
    {&AddCallManager2019::GameID, "/ads/velto/gameId"},
    {&AddCallManager2019::AppID, "/ads/chartboost/appId"},
    {&AddCallManager2019::AppSignature, "/ads/chartboost/appSignature"},
    {&AddCallManager2019::AppIDAddcolony, "/ads/adcolony/appId"},
    {&AddCallManager2019::ZoneID1, "/ads/adcolony/zones/interstitial"},
    {&AddCallManager2019::SDK_KEY, "/ads/applovin/sdkKey"},
    {&AddCallManager2019::FBInstersialAddUnitID, "/ads/audience/interstitial"},
};

using Step = bool (AddCallManager2019::*)();

constexpr char kVeltoVideo[] = "video";
constexpr int kRewardSceneIndex = 1;

}  // namespace

void AddCallManager2019::Wake() {
    TakeIdSettings(*this, kIdSettings);
    // Unlike the ids, a flag found in the settings replaces what the scene set.
    TakeFlagSetting(*this, testMode, "/ads/velto/testMode");
}

void AddCallManager2019::Enabled() {
    Chartboost::CreateWithAppId(AppID, AppSignature);
    SetupDelegates();
}

// Removes everything registered under this component, the rewarded-video handlers included, so
// enabling it again does not subscribe them twice.
void AddCallManager2019::Disabled() { Chartboost::events().RemoveAll(this); }

// AdColony's handlers are left in place while the component is merely disabled, so Ad goes on
// following fills and expiries.
void AddCallManager2019::Destroyed() { UnsubscribeAdColonyHandlers(*this); }

void AddCallManager2019::Begin() {
    // Chartboost's caching and the Velto service stay started for the whole run: only the first scene starts them.
    if (engine().scene().buildIndex() == 0) {
        Chartboost::setAutoCacheAds(autocache);
        Chartboost::cacheInterstitial(CBLocation::Default);
        velto::FullScreenAds::Start(GameID, testMode);
    }
    adcolony::Ads::Configure(AppIDAddcolony, AllOrientations(), {ZoneID1});
    // The AdColony cycle starts here: configured zones lead to a request, the fill is kept in Ad,
    // and ShowAdColonyAd shows it and requests the next. Rewards have no reaction because this
    // component pays nothing.
    SubscribeAdColonyHandlers(*this, {
        .onZonesConfigured = [this] { RequestAdColony(); },
        .onRequestFilled = [this](const adcolony::AdRef& ad) { Ad = ad; },
        // Whichever ad expires, the held one is dropped.
        .onExpiring = [this](const adcolony::AdRef&) { Ad = nullptr; },
        .onRewardGranted = nullptr,
    });
    applovin::AppLovin::SetSdkKey(SDK_KEY);
    applovin::AppLovin::InitializeSdk();
    applovin::AppLovin::PreloadInterstitial();
    LoadInterstitialFacebook();
}

// Each handler is added with this as its key, which is what Disabled removes by.
void AddCallManager2019::SetupDelegates() {
    auto& ev = Chartboost::events();
    ev.didInitialize.Add(this, [this](bool status) { didInitialize(status); });
    ev.didFailToLoadInterstitial.Add(this, [this](const CBLocation& l, chartboost::CBImpressionError e) {
        didFailToLoadInterstitial(l, e);
    });
    ev.didDismissInterstitial.Add(this, [this](const CBLocation& l) { didDismissInterstitial(l); });
    ev.didCloseInterstitial.Add(this, [this](const CBLocation& l) { didCloseInterstitial(l); });
    ev.didClickInterstitial.Add(this, [this](const CBLocation& l) { didClickInterstitial(l); });
    ev.didCacheInterstitial.Add(this, [this](const CBLocation& l) { didCacheInterstitial(l); });
    ev.didDisplayInterstitial.Add(this, [this](const CBLocation& l) { didDisplayInterstitial(l); });
    ev.didFailToRecordClick.Add(this, [this](const CBLocation& l, chartboost::CBClickError e) {
        didFailToRecordClick(l, e);
    });
    SubscribeChartboostRewardedVideo(*this);
    ev.didPauseClickForConfirmation.Add(this, [this] { didPauseClickForConfirmation(); });
    ev.willDisplayVideo.Add(this, [this](const CBLocation& l) { willDisplayVideo(l); });
}

// Passes no options, where the rewarded link asks for pop-ups before and after its ad. Called once
// zones are configured and again after each ad shown.
void AddCallManager2019::RequestAdColony() { adcolony::Ads::RequestInterstitialAd(ZoneID1, nullptr); }

void AddCallManager2019::LoadInterstitialFacebook() {
    // The interstitial replaced here is not released: its own close handler does that.
    auto ad = audience::InterstitialAd::Create(FBInstersialAddUnitID);
    interstitialAd = ad;
    ad->Register(object());
    // The close handler below uses this pointer and not interstitialAd, because by the time an ad
    // closes the field may already hold its successor: ShowFacebookInterstitial loads the next ad
    // right after showing one. It is a bare pointer because a shared one, stored in the ad's own
    // handler, would make the ad keep itself alive.
    audience::InterstitialAd* self = ad.get();
    ad->InterstitialAdDidLoad = [this] {
        Log("Interstitial ad loaded.");
        // Opens the Facebook step of the waterfall; the step closes it again when it uses the ad.
        isLoaded = true;
        didClose = false;
    };
    // Only logs. isLoaded is not set, and no new load is started from here.
    ad->InterstitialAdDidFailWithError = [this](const std::string& error) {
        Log("Interstitial ad failed to load with error: " + error);
    };
    ad->InterstitialAdWillLogImpression = [this] { Log("Interstitial ad logged impression."); };
    ad->InterstitialAdDidClick = [this] { Log("Interstitial ad clicked."); };
    ad->InterstitialAdDidClose = [this, self] {
        Log("Interstitial ad did close.");
        didClose = true;
        self->Dispose();
    };
    // Tells an activity that went away after a normal close from one that was destroyed without
    // it. Only the second is logged, and no state changes.
    ad->interstitialAdActivityDestroyed = [this] {
        if (!didClose) {
            Log("Interstitial activity destroyed without being closed first.");
            Log("Game should resume.");
        }
    };
    ad->LoadAd();
}

bool AddCallManager2019::ShowVeltoVideo() {
    if (!velto::FullScreenAds::IsReady(kVeltoVideo)) return false;
    // A ready placement ends the waterfall even when its content is no ad that can be shown.
    auto content = velto::FullScreenAds::ContentOf(kVeltoVideo);
    // The cast gives null both for missing content and for content of another kind, and then
    // nothing is shown.
    if (auto* ad = dynamic_cast<velto::ShowableAd*>(content.get())) ad->Show();
    return true;
}

bool AddCallManager2019::ShowFacebookInterstitial() {
    if (!isLoaded) return false;
    if (interstitialAd) interstitialAd->Show();
    // Replaces interstitialAd with a fresh ad while the one just shown is still in use, so the
    // next break has a load under way. isLoaded then drops to false until that load reports back.
    LoadInterstitialFacebook();
    isLoaded = false;
    return true;
}

bool AddCallManager2019::ShowChartboostInterstitial() {
    if (!Chartboost::hasInterstitial(CBLocation::Default)) return false;
    Chartboost::showInterstitial(CBLocation::Default);
    // Asks for the replacement at once, so that hasInterstitial can be true again at a later
    // break.
    Chartboost::cacheInterstitial(CBLocation::Default);
    return true;
}

bool AddCallManager2019::ShowAppLovinInterstitial() {
    if (!applovin::AppLovin::HasPreloadedInterstitial()) return false;
    applovin::AppLovin::ShowInterstitial();
    return true;
}

bool AddCallManager2019::ShowAdColonyAd() {
    // Ad is null until the first fill and again after an expiry; the step then reports that it did
    // not act.
    if (!Ad) return false;
    // The shown ad stays held until the answer to the next request replaces it.
    adcolony::Ads::ShowAd(Ad);
    RequestAdColony();
    return true;
}

// Tries the networks in table order and stops at the first step that returns true. For example,
// with no Velto placement ready, isLoaded false and a Chartboost interstitial cached, the first
// two steps return false, the third shows its ad and returns true, and AppLovin and AdColony are
// not asked. If all five return false, the call ends with nothing shown or logged.
void AddCallManager2019::ShowAllAddsMediation() {
    static constexpr Step kWaterfall[] = {
        &AddCallManager2019::ShowVeltoVideo,           &AddCallManager2019::ShowFacebookInterstitial,
        &AddCallManager2019::ShowChartboostInterstitial, &AddCallManager2019::ShowAppLovinInterstitial,
        &AddCallManager2019::ShowAdColonyAd,
    };
    for (Step step : kWaterfall)
        if ((this->*step)()) return;
}

// This and the four calls below try one network each and drop the result, so there is no fallback
// when it has nothing ready.
void AddCallManager2019::VeltoVedioOnly() { ShowVeltoVideo(); }
void AddCallManager2019::FacebookAudiencInstersialOnly() { ShowFacebookInterstitial(); }
void AddCallManager2019::ChartboostOnly() { ShowChartboostInterstitial(); }
void AddCallManager2019::AppLovinOnly() { ShowAppLovinInterstitial(); }
void AddCallManager2019::AdColonyVedioOnly() { ShowAdColonyAd(); }

void AddCallManager2019::OpenRewardScene() {
    // Index 1 needs at least two scenes in the build: a list of 1 gives 1 <= 1 and is refused, a
    // list of 2 passes. The cast keeps the comparison between signed numbers.
    if (static_cast<int>(engine().buildList().size()) <= kRewardSceneIndex) {
        Log("AddCallManager2019 on \"" + object().Path() + "\": no scene at build index 1 to open");
        return;
    }
    engine().LoadScene(kRewardSceneIndex);
}
