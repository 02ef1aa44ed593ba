/*
 * Runs a Velto banner and an Audience Network banner side by side. In the first scene Begin starts
 * a polling sequence for the one and loads the other, whose callbacks show it or bring in
 * AppLovin's banner. currentAdViewPosition and currentScreenOrientation remember where and in
 * which orientation the Audience Network banner was placed, so that it can be moved on request or
 * placed again after a rotation.
 */
#include "ads/BannerAddsAll.h"

#include "ads/AdSettings.h"
#include "ads/AddCallManager2019.h"
#include "platform/adnet/AppLovin.h"
#include "platform/adnet/Velto.h"
#include "platform/engine/Engine.h"

using audience::AdPosition;

namespace {

constexpr char kVeltoBanner[] = "banner";
constexpr float kPollSeconds = 0.5f;
constexpr double kCustomBannerY = 100.0;  // units below the top edge

// ChangePosition's cycle.
struct PositionStep {
    AdPosition from, to;
};
constexpr PositionStep kCycle[] = {
    {AdPosition::CUSTOM, AdPosition::TOP},
    {AdPosition::TOP, AdPosition::BOTTOM},
    {AdPosition::BOTTOM, AdPosition::CUSTOM},
};

}  // namespace

void BannerAddsAll::Wake() { TakeIdSetting(*this, FbBannerID, "/ads/audience/banner"); }

void BannerAddsAll::Begin() {
    if (engine().scene().buildIndex() != 0) return;
    // The Velto id and test flag come from the interstitial manager, so they are kept in one
    // place.
    if (addCall) velto::BannerAds::Start(addCall->GameID, addCall->testMode);
    else Log("BannerAddsAll on \"" + object().Path() + "\": addCall is not set; the Velto banner does not start");
    RunSequence(ShowBannerWhenReady());
    LoadBanner();
}

// Tests at once and then every half second, with no limit on the number of tries; the wait
// suspends the sequence and does not block the game.
eng::Sequence BannerAddsAll::ShowBannerWhenReady() {
    while (!velto::BannerAds::IsReady(kVeltoBanner)) co_await eng::Wait{kPollSeconds};
    velto::BannerAds::Banner::Show(kVeltoBanner);
}

void BannerAddsAll::ShowVeltoBanner() { velto::BannerAds::Banner::Show(kVeltoBanner); }

void BannerAddsAll::HideVeltoBanner() { velto::BannerAds::Banner::Hide(false); }

void BannerAddsAll::LoadBanner() {
    // The old view is disposed before its pointer is overwritten, since afterwards nothing here
    // could reach it.
    if (adView) adView->Dispose();
    adView = audience::AdView::Create(FbBannerID, audience::AdSize::BANNER_HEIGHT_50);
    adView->Register(object());
    currentAdViewPosition = AdPosition::TOP;
    // Captured bare, because a shared pointer inside the view's own handler would keep the view
    // alive for good.
    audience::AdView* view = adView.get();
    adView->AdViewDidLoad = [this, view] {
        // Recorded with the placement, so RectResized can tell a rotation from a mere change of
        // size.
        currentScreenOrientation = engine().screen().orientation;
        view->Show(0.0);
    };
    // Not retried: AppLovin's banner has the slot from now on.
    adView->AdViewDidFailWithError = [](const std::string&) {
        applovin::AppLovin::ShowAd(applovin::AppLovin::AD_POSITION_CENTER, applovin::AppLovin::AD_POSITION_TOP);
    };
    adView->AdViewWillLogImpression = [] {};
    adView->AdViewDidClick = [] {};
    adView->LoadAd();
}

void BannerAddsAll::SetAdViewPosition(AdPosition position) {
    if (!adView) return;
    switch (position) {
        case AdPosition::CUSTOM: adView->Show(kCustomBannerY); break;
        case AdPosition::TOP:
        case AdPosition::BOTTOM: adView->Show(position); break;
        // Any other position returns before the field below is written, so currentAdViewPosition
        // keeps naming a place the cycle knows.
        default: return;
    }
    currentAdViewPosition = position;
}

// From TOP, where LoadBanner starts, the calls go to BOTTOM, CUSTOM and back to TOP. Returning at
// the first match matters: without it, a call at CUSTOM would set TOP, match the next row, then
// the one after, and end at CUSTOM again.
void BannerAddsAll::ChangePosition() {
    for (const auto& step : kCycle)
        if (currentAdViewPosition == step.from) return SetAdViewPosition(step.to);
}

void BannerAddsAll::RectResized() {
    const auto orientation = engine().screen().orientation;
    if (!adView || currentScreenOrientation == orientation) return;
    // Shows the banner again at the position it already had, now for the new orientation.
    SetAdViewPosition(currentAdViewPosition);
    currentScreenOrientation = orientation;
}
