/*
 * Plays the part of an ad client inside the current AdSandbox: calls are recorded, the state lives
 * in that sandbox's ChartboostState, and results reach the game as events raised from posted
 * callbacks. Cache takes the slot of a kind and location from None through Loading to Ready. A
 * show sets it back to None and pushes an overlay, whose outcome posts the closing events and may
 * start the next load. Interstitials and rewarded videos share this path through a KindEvents row,
 * but a rewarded show first asks its subscribers. A load that ends before CreateWithAppId has been
 * accepted fails.
 */
#include "platform/adnet/Chartboost.h"

#include "platform/adnet/AdSandbox.h"
#include "platform/adnet/NetworkStates.h"

namespace chartboost {

using eng::AdKind;
using eng::AdNetwork;
using eng::AdSandbox;
using eng::LoadState;

const CBLocation CBLocation::Default{"Default"};

namespace {

// The events of one kind of full-screen ad, so interstitials and rewarded videos share one cache and show path.
struct KindEvents {
    AdKind kind;
    const char* name;
    // Pointers to members rather than to events: the row names which event to use, and
    // `events.*k.didCache` picks it out of whichever sandbox is at hand, so the rows can be
    // constants without state.
    eng::AdEvent<void(const CBLocation&)> ChartboostEvents::*didCache;
    eng::AdEvent<void(const CBLocation&, CBImpressionError)> ChartboostEvents::*didFailToLoad;
    eng::AdEvent<void(const CBLocation&)> ChartboostEvents::*didDisplay;
    eng::AdEvent<void(const CBLocation&)> ChartboostEvents::*didClick;
    eng::AdEvent<void(const CBLocation&)> ChartboostEvents::*didDismiss;
    eng::AdEvent<void(const CBLocation&)> ChartboostEvents::*didClose;
};
// Posted callbacks hold a reference to this row and run after the call that made them has
// returned, so a row needs static storage; a local one would dangle.
constexpr KindEvents kInterstitial{AdKind::Interstitial, "Interstitial", &ChartboostEvents::didCacheInterstitial,
                                   &ChartboostEvents::didFailToLoadInterstitial, &ChartboostEvents::didDisplayInterstitial,
                                   &ChartboostEvents::didClickInterstitial, &ChartboostEvents::didDismissInterstitial,
                                   &ChartboostEvents::didCloseInterstitial};
constexpr KindEvents kRewarded{AdKind::Rewarded, "RewardedVideo", &ChartboostEvents::didCacheRewardedVideo,
                               &ChartboostEvents::didFailToLoadRewardedVideo, &ChartboostEvents::didDisplayRewardedVideo,
                               &ChartboostEvents::didClickRewardedVideo, &ChartboostEvents::didDismissRewardedVideo,
                               &ChartboostEvents::didCloseRewardedVideo};

eng::ChartboostState& State(AdSandbox& s) { return s.states().chartboost; }

// Indexing the map adds a missing entry as None, so merely asking about a new location creates its
// slot. Each kind has its own slot for the same location name.
LoadState& Slot(AdSandbox& s, AdKind kind, const CBLocation& location) {
    return State(s).cache[{static_cast<int>(kind), location.name()}];
}

// Starts a load unless the slot is already Loading or Ready. A repeated request is recorded but
// dropped without an event, so two calls in a row for one location lead to a single didCache or
// didFailToLoad.
void Cache(AdSandbox& s, const KindEvents& k, const CBLocation& location) {
    AdSandbox* sandbox = &s;
    s.Record(std::string("Chartboost cache") + k.name + " " + location.name());
    LoadState& slot = Slot(s, k.kind, location);
    if (slot != LoadState::None) return;  // cached or on its way already
    slot = LoadState::Loading;
    // The location is captured by value because the caller's may be gone when the load ends, and
    // the slot is looked up afresh at that time.
    s.Post(s.loadFrames(AdNetwork::Chartboost, k.kind), [sandbox, &k, location] {
        auto& cb = State(*sandbox);
        LoadState& slot = Slot(*sandbox, k.kind, location);
        // Initialization is checked when the load ends, not when it is requested: a cache call
        // made just before an accepted CreateWithAppId can still succeed.
        if (cb.initialized && sandbox->fills(AdNetwork::Chartboost, k.kind)) {
            slot = LoadState::Ready;
            (cb.events.*k.didCache).Raise(location);
        } else {
            // Back to None before the event is raised, so a handler may ask for another load at
            // once; with the slot still Loading that request would be dropped.
            slot = LoadState::None;
            (cb.events.*k.didFailToLoad)
                .Raise(location, cb.initialized ? CBImpressionError::NoAdFound : CBImpressionError::SessionNotStarted);
        }
    });
}

// True for Ready alone; a load still under way answers false. The query itself goes into the
// sandbox's record.
bool Has(const KindEvents& k, const CBLocation& location) {
    AdSandbox& s = AdSandbox::Current();
    s.Record(std::string("Chartboost has") + k.name + " " + location.name());
    return Slot(s, k.kind, location) == LoadState::Ready;
}

// Puts the cached ad on screen; the events of its display and its end follow on later pumps.
void Display(AdSandbox& s, const KindEvents& k, const CBLocation& location) {
    AdSandbox* sandbox = &s;
    auto end = [sandbox, &k, location](eng::AdOutcome outcome) {
        // Only a rewarded ad that ran to Finished counts as completed. A rewarded ad with another
        // outcome, like an interstitial with any outcome, gets just the dismiss and close events.
        const bool completed = k.kind == AdKind::Rewarded && outcome == eng::AdOutcome::Finished;
        // Read when the ad ends and carried by value, so a change of the reward before the posted
        // events run does not alter the amount reported.
        const int amount = sandbox->reward().amount;
        sandbox->Post(0, [sandbox, &k, location, completed, amount] {
            auto& events = State(*sandbox).events;
            // Completion comes before dismiss and close, so a handler that resumes the game on
            // close already knows of the reward.
            if (completed) events.didCompleteRewardedVideo.Raise(location, amount);
            (events.*k.didDismiss).Raise(location);
            (events.*k.didClose).Raise(location);
        });
        // TakeCached left the slot at None, so this begins a new load, unless the game has itself
        // asked for one during the ad.
        if (State(*sandbox).autoCache) Cache(*sandbox, k, location);
    };
    auto click = [sandbox, &k, location] {
        sandbox->Post(0, [sandbox, &k, location] { (State(*sandbox).events.*k.didClick).Raise(location); });
    };
    // The overlay goes up within this call, while the display events wait for the post below.
    // There willDisplayVideo, raised for rewarded ads only, precedes didDisplay.
    s.PushOverlay({AdNetwork::Chartboost, k.kind, location.name()}, end, click);
    s.Post(0, [sandbox, &k, location] {
        auto& events = State(*sandbox).events;
        if (k.kind == AdKind::Rewarded) events.willDisplayVideo.Raise(location);
        (events.*k.didDisplay).Raise(location);
    });
}

// Takes the cached ad for a show; false (and a load failure reported later) when none is cached.
bool TakeCached(AdSandbox& s, const KindEvents& k, const CBLocation& location) {
    AdSandbox* sandbox = &s;
    s.Record(std::string("Chartboost show") + k.name + " " + location.name());
    LoadState& slot = Slot(s, k.kind, location);
    // Loading fails here just as None does, but the slot is left alone, so a load under way
    // carries on and can still become Ready.
    if (slot != LoadState::Ready) {
        s.Post(0, [sandbox, &k, location] {
            (State(*sandbox).events.*k.didFailToLoad).Raise(location, CBImpressionError::NoAdFound);
        });
        return false;
    }
    // Emptied at once, so a second show before the overlay has ended cannot use the same ad twice.
    slot = LoadState::None;
    return true;
}

}  // namespace

// The list is kept by hand and names each event of the struct. A new event must be added here and
// to CountOf, or its handlers stay subscribed after their owner has asked to be removed.
void ChartboostEvents::RemoveAll(const void* owner) {
    didInitialize.RemoveAll(owner);
    didFailToLoadInterstitial.RemoveAll(owner);
    didDismissInterstitial.RemoveAll(owner);
    didCloseInterstitial.RemoveAll(owner);
    didClickInterstitial.RemoveAll(owner);
    didCacheInterstitial.RemoveAll(owner);
    didDisplayInterstitial.RemoveAll(owner);
    didFailToRecordClick.RemoveAll(owner);
    didFailToLoadRewardedVideo.RemoveAll(owner);
    didDismissRewardedVideo.RemoveAll(owner);
    didCloseRewardedVideo.RemoveAll(owner);
    didClickRewardedVideo.RemoveAll(owner);
    didCacheRewardedVideo.RemoveAll(owner);
    shouldDisplayRewardedVideo.RemoveAll(owner);
    didCompleteRewardedVideo.RemoveAll(owner);
    didDisplayRewardedVideo.RemoveAll(owner);
    didPauseClickForConfirmation.RemoveAll(owner);
    willDisplayVideo.RemoveAll(owner);
}

// Sums over the same events that RemoveAll clears, so both lists must change together for the
// count to reveal a leftover subscription.
std::size_t ChartboostEvents::CountOf(const void* owner) const {
    return didInitialize.count(owner) + didFailToLoadInterstitial.count(owner) + didDismissInterstitial.count(owner) +
           didCloseInterstitial.count(owner) + didClickInterstitial.count(owner) + didCacheInterstitial.count(owner) +
           didDisplayInterstitial.count(owner) + didFailToRecordClick.count(owner) +
           didFailToLoadRewardedVideo.count(owner) + didDismissRewardedVideo.count(owner) +
           didCloseRewardedVideo.count(owner) + didClickRewardedVideo.count(owner) +
           didCacheRewardedVideo.count(owner) + shouldDisplayRewardedVideo.count(owner) +
           didCompleteRewardedVideo.count(owner) + didDisplayRewardedVideo.count(owner) +
           didPauseClickForConfirmation.count(owner) + willDisplayVideo.count(owner);
}

// Needs both strings to be non-empty. The state changes within the call, so isInitialized answers
// true before didInitialize is raised. A refused call reports false but leaves an earlier accepted
// start in force.
void Chartboost::CreateWithAppId(const std::string& appId, const std::string& appSignature) {
    AdSandbox& s = AdSandbox::Current();
    AdSandbox* sandbox = &s;
    auto& cb = State(s);
    s.Record("Chartboost CreateWithAppId");
    const bool accepted = !appId.empty() && !appSignature.empty();
    if (accepted) {
        cb.appId = appId;
        cb.appSignature = appSignature;
        cb.initialized = true;
    }
    s.Post(0, [sandbox, accepted] { State(*sandbox).events.didInitialize.Raise(accepted); });
}

bool Chartboost::isInitialized() { return State(AdSandbox::Current()).initialized; }
ChartboostEvents& Chartboost::events() { return State(AdSandbox::Current()).events; }

// Sets only the flag, which is read when an ad ends: turning it on loads nothing by itself, but it
// does count for an ad already on screen.
void Chartboost::setAutoCacheAds(bool autoCacheAds) {
    AdSandbox& s = AdSandbox::Current();
    s.Record(std::string("Chartboost setAutoCacheAds ") + (autoCacheAds ? "True" : "False"));
    State(s).autoCache = autoCacheAds;
}

void Chartboost::cacheInterstitial(const CBLocation& location) { Cache(AdSandbox::Current(), kInterstitial, location); }
bool Chartboost::hasInterstitial(const CBLocation& location) { return Has(kInterstitial, location); }

void Chartboost::showInterstitial(const CBLocation& location) {
    AdSandbox& s = AdSandbox::Current();
    if (TakeCached(s, kInterstitial, location)) Display(s, kInterstitial, location);
}

void Chartboost::cacheRewardedVideo(const CBLocation& location) { Cache(AdSandbox::Current(), kRewarded, location); }
bool Chartboost::hasRewardedVideo(const CBLocation& location) { return Has(kRewarded, location); }

void Chartboost::showRewardedVideo(const CBLocation& location) {
    AdSandbox& s = AdSandbox::Current();
    AdSandbox* sandbox = &s;
    // From here until the subscribers have answered the slot is None, so hasRewardedVideo says
    // false although nothing is on screen yet.
    if (!TakeCached(s, kRewarded, location)) return;
    // The subscribers are asked on the next pump, not inside this call.
    s.Post(0, [sandbox, location] {
        if (!State(*sandbox).events.shouldDisplayRewardedVideo.AllAgree(location)) {
            sandbox->Record("Chartboost showRewardedVideo declined by the game");
            // The declined ad goes back into its slot, so a later show can use it without a new
            // load. No event tells the game of this; only the record does.
            Slot(*sandbox, AdKind::Rewarded, location) = LoadState::Ready;
            return;
        }
        Display(*sandbox, kRewarded, location);
    });
}

}  // namespace chartboost
