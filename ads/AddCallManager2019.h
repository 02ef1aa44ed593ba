#pragma once
// Starts the five ad networks in each scene that carries an "AddCall" object and shows interstitials at the game's
// breaks from whichever network has one ready (the waterfall). Race flow and the loading screen reach it only
// through CallByName("ShowAllAddsMediation") on "AddCall".
#include <memory>
#include <string>

#include "platform/ComponentKit.h"
#include "platform/adnet/AdColony.h"
#include "platform/adnet/AudienceNetwork.h"
#include "platform/adnet/Chartboost.h"

class AddCallManager2019 : public eng::Component {
public:
    std::string GameID;
    bool testMode = false;
    bool autocache = true;
    std::string AppID;
    std::string AppSignature;
    adcolony::AdRef Ad;
    std::string AppIDAddcolony;
    std::string ZoneID1;
    std::string SDK_KEY;
    std::shared_ptr<audience::InterstitialAd> interstitialAd;
    bool isLoaded = false;
    bool didClose = false;
    std::string FBInstersialAddUnitID;

    void Wake() override;
    void Enabled() override;
    void Begin() override;
    void Disabled() override;
    void Destroyed() override;

    void ShowAllAddsMediation();
    void VeltoVedioOnly();
    void FacebookAudiencInstersialOnly();
    void ChartboostOnly();
    void AppLovinOnly();
    void AdColonyVedioOnly();
    void RequestAdColony();
    void LoadInterstitialFacebook();
    void SetupDelegates();
    void OpenRewardScene();

    // The Chartboost handlers: subscribed while enabled, and none of them does anything.
    void didInitialize(bool) {}
    void didFailToLoadInterstitial(const chartboost::CBLocation&, chartboost::CBImpressionError) {}
    void didDismissInterstitial(const chartboost::CBLocation&) {}
    void didCloseInterstitial(const chartboost::CBLocation&) {}
    void didClickInterstitial(const chartboost::CBLocation&) {}
    void didCacheInterstitial(const chartboost::CBLocation&) {}
    void didDisplayInterstitial(const chartboost::CBLocation&) {}
    void didFailToRecordClick(const chartboost::CBLocation&, chartboost::CBClickError) {}
    void didFailToLoadRewardedVideo(const chartboost::CBLocation&, chartboost::CBImpressionError) {}
    void didDismissRewardedVideo(const chartboost::CBLocation&) {}
    void didCloseRewardedVideo(const chartboost::CBLocation&) {}
    void didClickRewardedVideo(const chartboost::CBLocation&) {}
    void didCacheRewardedVideo(const chartboost::CBLocation&) {}
    void didCompleteRewardedVideo(const chartboost::CBLocation&, int) {}
    void didDisplayRewardedVideo(const chartboost::CBLocation&) {}
    void didPauseClickForConfirmation() {}
    void willDisplayVideo(const chartboost::CBLocation&) {}

private:
    // The waterfall's steps in order; each says whether it acted (which ends the waterfall).
    bool ShowVeltoVideo();
    bool ShowFacebookInterstitial();
    bool ShowChartboostInterstitial();
    bool ShowAppLovinInterstitial();
    bool ShowAdColonyAd();
};
