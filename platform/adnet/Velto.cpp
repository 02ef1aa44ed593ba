/*
 * Plays the part of an ad service whose loads are pump numbers instead of callbacks: StartLoad
 * writes down when a placement will be ready, and Ready compares that with the sandbox's current
 * pump. Each entry point must be started before its placements count as ready. A full-screen ad
 * goes from ContentOf to Show and an overlay, and its end starts the next load. A banner is
 * instead a source registered once, which answers from the wanted flag and readiness.
 */
#include "platform/adnet/Velto.h"

#include <optional>

#include "platform/adnet/AdSandbox.h"
#include "platform/adnet/NetworkStates.h"

namespace velto {

using eng::AdKind;
using eng::AdNetwork;
using eng::AdSandbox;

namespace {

// The service's placements and the kind of ad each one serves.
struct PlacementRow {
    const char* placement;
    AdKind kind;
    bool banner;  // served by the banner entry point rather than the full-screen one
};
constexpr PlacementRow kPlacements[] = {
    {"video", AdKind::Interstitial, false},
    {"rewardedVideo", AdKind::Rewarded, false},
    {"banner", AdKind::Banner, true},
};

// Matches the exact name and returns nullptr for an unknown one. The row is in a static table, so
// callers may keep it, as the overlay callback in Show does.
const PlacementRow* Placement(const std::string& id) {
    for (const auto& row : kPlacements)
        if (id == row.placement) return &row;
    return nullptr;
}

void StartLoad(AdSandbox& s, const PlacementRow& row) {
    // A load takes at least one pump: at pump 100, a setting of 0 frames gives 101 and one of 30
    // gives 130. Calling this again overwrites the entry and restarts the wait.
    s.states().velto.readyAt[row.placement] = s.pumpCount() + std::max(1, s.loadFrames(AdNetwork::Velto, row.kind));
}

bool Ready(AdSandbox& s, const std::string& placementId, bool banner) {
    const auto& v = s.states().velto;
    const PlacementRow* row = Placement(placementId);
    // The name must belong to the entry point that asks: "banner" queried through FullScreenAds is
    // not ready even when its load is done.
    if (!row || row->banner != banner || !(banner ? v.bannerStarted : v.fullScreenStarted)) return false;
    auto it = v.readyAt.find(placementId);
    // The fill is asked at each query, not settled when the load began, so the answer can change
    // with the sandbox's settings while the placement stays loaded.
    return it != v.readyAt.end() && s.pumpCount() >= it->second && s.fills(AdNetwork::Velto, row->kind);
}

void StartEntry(const std::string& entry, bool banner, const std::string& gameId, bool testMode) {
    AdSandbox& s = AdSandbox::Current();
    auto& v = s.states().velto;
    s.Record("Velto " + entry + ".Start" + (testMode ? " test mode" : ""));
    bool& started = banner ? v.bannerStarted : v.fullScreenStarted;
    // A repeated start is recorded and otherwise ignored, even with another game id. A start
    // refused for an empty id leaves the flag unset, so a later call can succeed.
    if (started) return;
    if (gameId.empty()) {
        s.Record("Velto " + entry + ".Start refused: no game id");
        return;
    }
    started = true;
    // The id and test mode are shared by both entry points, so the one started second replaces
    // what the first stored.
    v.gameId = gameId;
    v.testMode = testMode;
    for (const auto& row : kPlacements)
        if (row.banner == banner) StartLoad(s, row);
}

ShowOutcome ResultOf(eng::AdOutcome o) {
    switch (o) {
        case eng::AdOutcome::Finished: return ShowOutcome::Finished;
        case eng::AdOutcome::Failed: return ShowOutcome::Failed;
        // Any outcome other than Finished or Failed is reported as Skipped.
        default: return ShowOutcome::Skipped;
    }
}

}  // namespace

void FullScreenAds::Start(const std::string& gameId, bool testMode) { StartEntry("FullScreenAds", false, gameId, testMode); }
bool FullScreenAds::started() { return AdSandbox::Current().states().velto.fullScreenStarted; }

bool FullScreenAds::IsReady(const std::string& placementId) {
    AdSandbox& s = AdSandbox::Current();
    s.Record("Velto IsReady " + placementId);
    return Ready(s, placementId, false);
}

std::shared_ptr<Content> FullScreenAds::ContentOf(const std::string& placementId) {
    AdSandbox& s = AdSandbox::Current();
    s.Record("Velto ContentOf " + placementId);
    // This check also guards the lookup below: Ready is false for unknown names, so Placement
    // cannot return nullptr there.
    if (!Ready(s, placementId, false)) return nullptr;
    switch (s.fill(AdNetwork::Velto, Placement(placementId)->kind).fill) {
        case eng::AdFill::Ad: return std::make_shared<ShowableAd>(placementId);
        // Nothing is used up here, so repeated calls give separate objects for one load; the first
        // Show makes the others fail.
        case eng::AdFill::NotShowable: return std::make_shared<Content>(placementId, "CUSTOM");
        default: return nullptr;
    }
}

void ShowableAd::Show(ShowCallback resultCallback) {
    AdSandbox& s = AdSandbox::Current();
    AdSandbox* sandbox = &s;
    const std::string placement = placementId();
    s.Record("Velto Show " + placement + (resultCallback ? " with callback" : ""));
    // shown_ stops this object from being shown again even after the next load is ready, and Ready
    // stops other objects made from a load already used.
    if (shown_ || !Ready(s, placement, false)) {
        s.Record("Velto Show " + placement + " failed: not ready");
        if (resultCallback) s.Post(0, [resultCallback] { resultCallback(ShowOutcome::Failed); });
        return;
    }
    shown_ = true;
    const PlacementRow& row = *Placement(placement);
    s.states().velto.readyAt.erase(placement);  // the next one loads once this one is off screen
    // The callback does not capture `this`, so the caller may release the ad object while the
    // overlay is up.
    s.PushOverlay({AdNetwork::Velto, row.kind, placement}, [sandbox, &row, resultCallback](eng::AdOutcome o) {
        StartLoad(*sandbox, row);
        if (resultCallback) sandbox->Post(0, [resultCallback, r = ResultOf(o)] { resultCallback(r); });
    }, nullptr);
}

void BannerAds::Start(const std::string& gameId, bool testMode) { StartEntry("BannerAds", true, gameId, testMode); }
bool BannerAds::started() { return AdSandbox::Current().states().velto.bannerStarted; }

bool BannerAds::IsReady(const std::string& placementId) {
    AdSandbox& s = AdSandbox::Current();
    s.Record("Velto BannerAds.IsReady " + placementId);
    return Ready(s, placementId, true);
}

void BannerAds::Banner::Show(const std::string& placementId) {
    AdSandbox& s = AdSandbox::Current();
    AdSandbox* sandbox = &s;
    auto& v = s.states().velto;
    s.Record("Velto Banner.Show " + placementId);
    static constexpr char kBannerPlacement[] = "banner";
    if (placementId != kBannerPlacement) return;
    if (!v.bannerSourceAdded) {
        v.bannerSourceAdded = true;
        // Registered once, the source checks the wanted flag and readiness whenever it is asked. A
        // Show made before the start or during the load is therefore remembered, and the banner
        // can appear later.
        s.AddBannerSource(AdNetwork::Velto, s.lifetime(), [sandbox]() -> std::optional<eng::BannerPlacement> {
            if (!sandbox->states().velto.bannerWanted || !Ready(*sandbox, kBannerPlacement, true)) return std::nullopt;
            return eng::BannerPlacement{eng::BannerPlacement::Edge::Bottom};
        });
    }
    v.bannerWanted = true;
}

void BannerAds::Banner::Hide(bool destroy) {
    AdSandbox& s = AdSandbox::Current();
    auto& v = s.states().velto;
    s.Record(destroy ? "Velto Banner.Hide destroy" : "Velto Banner.Hide");
    v.bannerWanted = false;
    // Destroying starts the load over, so the banner is not ready for at least one pump; a plain
    // Hide keeps readyAt and the next Show need not wait.
    if (destroy && v.bannerStarted) StartLoad(s, *Placement("banner"));
}

}  // namespace velto
