/*
 * Turns the static calls of the AppLovin client into journal entries, changes to the current
 * sandbox's AppLovin state and queued event texts. A full-screen slot goes from None to Loading
 * when a load is asked for, to Ready or back to None when the posted answer arrives, and to None
 * again when the ad is shown, so one load serves one show. The banner follows its own flags and is
 * polled by the sandbox for its position. A key must be set before initialisation is accepted, and
 * an answer that arrives while uninitialised counts as no fill.
 */
#include "platform/adnet/AppLovin.h"

#include <initializer_list>
#include <optional>

#include "platform/adnet/AdSandbox.h"
#include "platform/adnet/NetworkStates.h"
#include "platform/engine/Engine.h"

namespace applovin {

using eng::AdKind;
using eng::AdNetwork;
using eng::AdSandbox;
using eng::LoadState;

namespace {

eng::AppLovinState& State(AdSandbox& s) { return s.states().applovin; }

// The client reports to the listener object by name, as its plugin does: whichever object holds that name in the
// running scene when the event arrives gets it.
void Tell(AdSandbox& s, const std::string& text) {
    const std::string& listener = State(s).listener;
    eng::Engine* engine = s.engine();
    // The name is resolved at each delivery, so the listener may be created, replaced or renamed
    // after the event was queued. No engine, no scene or an empty name gives null and ends in the
    // journal entry below.
    eng::SceneObject* obj = engine && engine->hasScene() && !listener.empty() ? engine->Find(listener) : nullptr;
    if (!obj || !obj->CallByName("onAppLovinEventReceived", text)) s.Record("AppLovin event " + text + " undelivered");
}

void TellLater(AdSandbox& s, std::initializer_list<std::string> texts) {
    AdSandbox* sandbox = &s;
    // The strings behind an initializer_list die with the caller's statement, while the callback
    // runs in a later pump, so it needs its own copies. One callback carries the whole list, which
    // keeps the texts together and in the order given.
    std::vector<std::string> list(texts);
    s.Post(0, [sandbox, list] {
        for (const auto& t : list) Tell(*sandbox, t);
    });
}

// The event texts of one kind of full-screen ad.
struct KindTexts {
    AdKind kind;
    // A pointer to member, so that Load, IsLoaded and Take work on either slot through the same
    // code.
    LoadState eng::AppLovinState::*slot;
    const char* loaded;
    const char* failed;
    const char* displayed;
};
// These two tables must have static storage: Load captures its table by reference in a callback
// that runs long after the call has returned.
constexpr KindTexts kInterstitial{AdKind::Interstitial, &eng::AppLovinState::interstitial, "LOADEDINTER",
                                  "LOADINTERFAILED", "DISPLAYEDINTER"};
constexpr KindTexts kRewarded{AdKind::Rewarded, &eng::AppLovinState::rewarded, "LOADEDREWARDED", "LOADREWARDEDFAILED",
                              "DISPLAYEDREWARDED"};

void Load(const KindTexts& k, const char* call) {
    AdSandbox& s = AdSandbox::Current();
    AdSandbox* sandbox = &s;
    s.Record(std::string("AppLovin ") + call);
    LoadState& slot = State(s).*k.slot;
    // A load asked for while one is pending or an ad is ready is journaled and then dropped: no
    // second answer, no event.
    if (slot != LoadState::None) return;
    slot = LoadState::Loading;
    s.Post(s.loadFrames(AdNetwork::AppLovin, k.kind), [sandbox, &k] {
        auto& al = State(*sandbox);
        // Initialisation and fill are read when the answer arrives, not when the load was asked
        // for. A load made before InitializeSdk can still fill if initialisation comes first, and
        // a fill switched off meanwhile makes it fail.
        const bool filled = al.initialized && sandbox->fills(AdNetwork::AppLovin, k.kind);
        // Written before Tell, so a listener that reacts to a failure by loading again finds the
        // slot at None and is not turned away.
        al.*k.slot = filled ? LoadState::Ready : LoadState::None;
        Tell(*sandbox, filled ? k.loaded : k.failed);
    });
}

bool IsLoaded(const KindTexts& k, const char* call) {
    AdSandbox& s = AdSandbox::Current();
    s.Record(std::string("AppLovin ") + call);
    return State(s).*k.slot == LoadState::Ready;
}

// Takes the loaded ad for a show; false when none is loaded (the client then shows nothing).
bool Take(AdSandbox& s, const KindTexts& k, const char* call) {
    s.Record(std::string("AppLovin ") + call);
    LoadState& slot = State(s).*k.slot;
    if (slot != LoadState::Ready) {
        s.Record(std::string("AppLovin ") + call + " shows nothing: none loaded");
        return false;
    }
    // Emptied at the show rather than at the close, so the next load is accepted while this ad is
    // still on screen.
    slot = LoadState::None;
    return true;
}

std::optional<eng::BannerPlacement> BannerWhere(const eng::AppLovinState& al) {
    using Edge = eng::BannerPlacement::Edge;
    if (!al.bannerWanted || !al.bannerLoaded) return std::nullopt;
    // Exact float comparison works because the codes are whole numbers that a float holds exactly
    // and they pass through unchanged.
    if (al.bannerY == AppLovin::AD_POSITION_TOP) return eng::BannerPlacement{Edge::Top};
    if (al.bannerY == AppLovin::AD_POSITION_BOTTOM) return eng::BannerPlacement{Edge::Bottom};
    if (al.bannerY == AppLovin::AD_POSITION_CENTER) return eng::BannerPlacement{Edge::Middle};
    // Any other value is a distance from the top, with negatives raised to 0: 120 stays 120, -5
    // becomes 0.
    return eng::BannerPlacement{Edge::Offset, al.bannerY < 0.f ? 0.f : al.bannerY};
}

}  // namespace

void AppLovin::SetSdkKey(const std::string& sdkKey) {
    AdSandbox& s = AdSandbox::Current();
    s.Record("AppLovin SetSdkKey");
    State(s).sdkKey = sdkKey;
}

void AppLovin::InitializeSdk() {
    AdSandbox& s = AdSandbox::Current();
    auto& al = State(s);
    s.Record("AppLovin InitializeSdk");
    // A refusal leaves the state as it was, so calling again after SetSdkKey succeeds. Nothing is
    // queued either way; the result shows at once in isInitialized().
    if (al.sdkKey.empty()) s.Record("AppLovin InitializeSdk refused: no SDK key");
    else al.initialized = true;
}

bool AppLovin::isInitialized() { return State(AdSandbox::Current()).initialized; }

// The name is not checked here. Events already queued go to the new name too, since Tell reads it
// on delivery.
void AppLovin::SetEventListener(const std::string& objectName) {
    AdSandbox& s = AdSandbox::Current();
    s.Record("AppLovin SetEventListener " + objectName);
    State(s).listener = objectName;
}

void AppLovin::PreloadInterstitial() { Load(kInterstitial, "PreloadInterstitial"); }
bool AppLovin::HasPreloadedInterstitial() { return IsLoaded(kInterstitial, "HasPreloadedInterstitial"); }

void AppLovin::ShowInterstitial() {
    AdSandbox& s = AdSandbox::Current();
    AdSandbox* sandbox = &s;
    if (!Take(s, kInterstitial, "ShowInterstitial")) return;
    // The outcome is ignored: however the ad ends, the listener hears HIDDENINTER. The callbacks
    // may hold a plain sandbox pointer because the sandbox itself stores them.
    s.PushOverlay({AdNetwork::AppLovin, AdKind::Interstitial, "default"},
                  [sandbox](eng::AdOutcome) { TellLater(*sandbox, {"HIDDENINTER"}); },
                  [sandbox] { TellLater(*sandbox, {"CLICKED"}); });
    TellLater(s, {kInterstitial.displayed});
}

void AppLovin::LoadRewardedInterstitial() { Load(kRewarded, "LoadRewardedInterstitial"); }
bool AppLovin::IsIncentInterstitialReady() { return IsLoaded(kRewarded, "IsIncentInterstitialReady"); }

void AppLovin::ShowRewardedInterstitial() {
    AdSandbox& s = AdSandbox::Current();
    AdSandbox* sandbox = &s;
    if (!Take(s, kRewarded, "ShowRewardedInterstitial")) return;
    s.PushOverlay({AdNetwork::AppLovin, AdKind::Rewarded, "default"},
                  [sandbox](eng::AdOutcome outcome) {
                      // The reward is read when the ad ends, so settings changed during the show
                      // count.
                      const auto& r = sandbox->reward();
                      switch (outcome) {
                          case eng::AdOutcome::Finished:
                              // Only a finished video grants the reward. With the default reward
                              // the middle text is "REWARDAPPROVEDINFO|10|Coins"; the hidden event
                              // comes last in every branch, after the verdict.
                              TellLater(*sandbox, {"VIDEOSTOPPED",
                                                   "REWARDAPPROVEDINFO|" + std::to_string(r.amount) + "|" + r.name,
                                                   "HIDDENREWARDED"});
                              break;
                          case eng::AdOutcome::Failed: TellLater(*sandbox, {"REWARDREJECTED", "HIDDENREWARDED"}); break;
                          // Closed and Skipped land here: the video stopped, but without a reward.
                          default: TellLater(*sandbox, {"VIDEOSTOPPED", "USERCLOSEDEARLY", "HIDDENREWARDED"}); break;
                      }
                  },
                  [sandbox] { TellLater(*sandbox, {"CLICKED"}); });
    TellLater(s, {kRewarded.displayed, "VIDEOBEGAN"});
}

// Only y places the banner; x goes no further than the journal. Calling again moves a banner
// already on screen, because its source reads bannerY each time it is asked.
void AppLovin::ShowAd(float x, float y) {
    AdSandbox& s = AdSandbox::Current();
    AdSandbox* sandbox = &s;
    auto& al = State(s);
    s.Record("AppLovin ShowAd " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
    al.bannerWanted = true;
    al.bannerY = y;
    // One source per sandbox state, tied to the sandbox's own lifetime; a second would report the
    // same strip twice.
    if (!al.bannerSourceAdded) {
        al.bannerSourceAdded = true;
        s.AddBannerSource(AdNetwork::AppLovin, s.lifetime(), [sandbox] { return BannerWhere(State(*sandbox)); });
    }
    // A loaded or loading banner is only moved. After a failed load both flags are false, so the
    // next ShowAd tries again.
    if (al.bannerLoaded || al.bannerLoading) return;
    al.bannerLoading = true;
    s.Post(s.loadFrames(AdNetwork::AppLovin, AdKind::Banner), [sandbox] {
        auto& al = State(*sandbox);
        al.bannerLoading = false;
        al.bannerLoaded = al.initialized && sandbox->fills(AdNetwork::AppLovin, AdKind::Banner);
        Tell(*sandbox, al.bannerLoaded ? "LOADEDBANNER" : "LOADBANNERFAILED");
    });
}

}  // namespace applovin
