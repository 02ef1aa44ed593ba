/*
 * Plays the AdColony client against the current ad sandbox, without a real network. Calls are
 * written to the sandbox's journal, and their answers are posted to its queue, so subscribers hear
 * them on a later pump and not inside the call. Configure has to come before a request is
 * answered, a filled request hands out an ad, and ShowAd puts that ad on the overlay stack until
 * the player ends it.
 */
#include "platform/adnet/AdColony.h"

#include "platform/adnet/AdSandbox.h"
#include "platform/adnet/NetworkStates.h"

namespace adcolony {

using eng::AdKind;
using eng::AdNetwork;
using eng::AdSandbox;

namespace {

eng::AdColonyState& State(AdSandbox& s) { return s.states().adcolony; }

AdKind KindOfZone(const AdSandbox& s, const std::string& zoneId) {
    return s.IsRewardedZone(zoneId) ? AdKind::Rewarded : AdKind::Interstitial;
}

}  // namespace

// An event added to AdColonyEvents has to be added here and in CountOf, or its subscribers outlive
// their owner unnoticed.
void AdColonyEvents::RemoveAll(const void* owner) {
    OnConfigurationCompleted.RemoveAll(owner);
    OnRequestInterstitial.RemoveAll(owner);
    OnRequestInterstitialFailedWithZone.RemoveAll(owner);
    OnOpened.RemoveAll(owner);
    OnClosed.RemoveAll(owner);
    OnExpiring.RemoveAll(owner);
    OnIAPOpportunity.RemoveAll(owner);
    OnRewardGranted.RemoveAll(owner);
    OnCustomMessageReceived.RemoveAll(owner);
}

std::size_t AdColonyEvents::CountOf(const void* owner) const {
    return OnConfigurationCompleted.count(owner) + OnRequestInterstitial.count(owner) +
           OnRequestInterstitialFailedWithZone.count(owner) + OnOpened.count(owner) + OnClosed.count(owner) +
           OnExpiring.count(owner) + OnIAPOpportunity.count(owner) + OnRewardGranted.count(owner) +
           OnCustomMessageReceived.count(owner);
}

AdColonyEvents& Ads::events() { return State(AdSandbox::Current()).events; }

void Ads::Configure(const std::string& appId, const AppOptions& options, const std::vector<std::string>& zoneIds) {
    AdSandbox& s = AdSandbox::Current();
    // The posted answers hold this sandbox and do not ask for the current one again, so they reach
    // the subscribers of the sandbox that took the call.
    AdSandbox* sandbox = &s;
    auto& ac = State(s);
    const bool allOrientations = options.AdOrientation == AdOrientationType::AdColonyOrientationAll;
    s.Record("AdColony Configure " + std::to_string(zoneIds.size()) + " zones" +
             (allOrientations ? " all orientations" : ""));
    if (appId.empty()) {
        s.Record("AdColony Configure refused: no app id");
        s.Post(0, [sandbox] { State(*sandbox).events.OnConfigurationCompleted.Raise(nullptr); });
        return;
    }
    ac.configured = true;
    std::vector<Zone> zones;
    // Empty ids are skipped but still counted in the journal: {"a", ""} records 2 zones and
    // reports one.
    for (const auto& id : zoneIds) {
        if (id.empty()) continue;
        ac.zones.insert(id);
        zones.push_back({id, true, s.IsRewardedZone(id)});
    }
    // The list lives inside the posted function, so a handler that wants to keep the zones has to
    // copy them.
    s.Post(0, [sandbox, zones] { State(*sandbox).events.OnConfigurationCompleted.Raise(&zones); });
}

void Ads::RequestInterstitialAd(const std::string& zoneId, const AdOptions* options) {
    AdSandbox& s = AdSandbox::Current();
    AdSandbox* sandbox = &s;
    // Copied now, because the caller's options may be gone when the answer is due.
    const AdOptions opts = options ? *options : AdOptions{};
    s.Record("AdColony RequestInterstitialAd " + s.ZoneName(zoneId) + (opts.ShowPrePopup ? " pre-popup" : "") +
             (opts.ShowPostPopup ? " post-popup" : ""));
    const AdKind kind = KindOfZone(s, zoneId);
    // The wait is fixed at the request, but configuration and fill are checked at delivery, so a
    // Configure made in between still counts.
    s.Post(s.loadFrames(AdNetwork::AdColony, kind), [sandbox, zoneId, opts, kind] {
        auto& ac = State(*sandbox);
        if (ac.configured && ac.zones.count(zoneId) && sandbox->fills(AdNetwork::AdColony, kind)) {
            auto ad = std::make_shared<InterstitialAd>(zoneId, ++ac.adsFilled, opts);
            // The list holds ads weakly: subscribers own them, and those nobody kept are swept out
            // here.
            std::erase_if(ac.filled, [](const std::weak_ptr<InterstitialAd>& w) { return w.expired(); });
            ac.filled.push_back(ad);
            ac.events.OnRequestInterstitial.Raise(ad);
        } else {
            ac.events.OnRequestInterstitialFailedWithZone.Raise(zoneId);
        }
    });
}

void Ads::ShowAd(const AdRef& ad) {
    AdSandbox& s = AdSandbox::Current();
    AdSandbox* sandbox = &s;
    if (!ad) {
        s.Record("AdColony ShowAd refused: no ad");
        return;
    }
    const std::string name = "AdColony ShowAd #" + std::to_string(ad->Number);
    s.Record(name);
    if (ad->Shown || ad->Expired) {
        s.Record(name + " refused: " + (ad->Shown ? "already shown" : "expired"));
        return;
    }
    // Set before the overlay goes up, so a second ShowAd of the same ad is refused at once.
    ad->Shown = true;
    const AdKind kind = KindOfZone(s, ad->ZoneId);
    // Ending a rewarded ad raises the reward first and the close second. Finished grants with
    // success true, Closed or Skipped with success false, and Failed raises only OnClosed.
    s.PushOverlay({AdNetwork::AdColony, kind, s.ZoneName(ad->ZoneId)}, [sandbox, ad, kind](eng::AdOutcome outcome) {
        ad->Expired = true;  // a shown ad is used up
        const eng::AdReward reward = sandbox->reward();
        sandbox->Post(0, [sandbox, ad, kind, outcome, reward] {
            auto& events = State(*sandbox).events;
            if (kind == AdKind::Rewarded && outcome != eng::AdOutcome::Failed)
                events.OnRewardGranted.Raise(ad->ZoneId, outcome == eng::AdOutcome::Finished, reward.name, reward.amount);
            events.OnClosed.Raise(ad);
        });
    }, nullptr);
    // Posted at show time, so it is queued ahead of the close even if the player ends the ad
    // before the next pump.
    s.Post(0, [sandbox, ad] { State(*sandbox).events.OnOpened.Raise(ad); });
}

}  // namespace adcolony
