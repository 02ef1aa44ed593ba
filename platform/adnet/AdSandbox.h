#pragma once
// The sandbox behind the five ad clients (Velto, Chartboost, AdColony, AppLovin, Audience Network). There is no
// network: whether a load fills, and how many game frames it takes, comes from the "ads" settings and can be
// changed while the game runs. Every result and event of a client is queued and delivered by Pump(), at the start
// of a frame, never inside the call that caused it. A shown full-screen ad is an overlay that the driver (the
// player) ends; while one is on screen the game is suspended, as a phone suspends the app behind an ad.
//
// One sandbox serves the whole run and outlives scene loads, as the networks' SDKs do on a phone. The clients reach
// the innermost live sandbox through Current(); with none alive they talk to an idle one that is never pumped.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/adnet/AdKinds.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeRegistry.h"

namespace eng {

class Engine;
struct NetworkStates;

struct AdFillSetting {
    AdFill fill = AdFill::None;
    int loadFrames = 1;  // a load's result arrives this many frames later (at least the next frame)
};

// The full-screen ad on show. `placement` is the Velto placement, the Chartboost location, the AdColony zone's
// settings name, or "default" for AppLovin and Audience Network.
struct ShownAd {
    AdNetwork network;
    AdKind kind;
    std::string placement;
};

// Where a banner sits: at the top edge, the bottom edge, the middle, or `offset` units below the top edge.
struct BannerPlacement {
    enum class Edge { Top, Bottom, Middle, Offset } edge = Edge::Top;
    float offset = 0.f;
    float height = 50.f;
};

// A banner on screen: a strip the width of the screen, in the engine's screen units (origin top-left).
struct BannerStrip {
    AdNetwork network;
    Rect rect;
};

// Networks as a flaky phone meets them, for tests: each load's answer is drawn afresh (a fill, no fill, late,
// or never), so readiness flips from one question to the next, and delivery stalls now and then and lets the
// held events through in one burst. Seeded: a failing run can be replayed. Events still never arrive inside
// the call that caused them.
struct AdChaos {
    uint64_t seed = 1;
    int noFillPercent = 35;   // an answer says there is no ad
    int timeoutPercent = 10;  // a load never answers
    int maxLateFrames = 60;   // an answer comes up to this many frames late
    int stallPercent = 5;     // a pump that starts holding events back
    int maxStallFrames = 20;  // how long a stall lasts; what it held comes in one pump
};

struct AdReward {
    std::string name = "Coins";
    int amount = 10;
};

class AdSandbox {
public:
    AdSandbox();
    ~AdSandbox();
    AdSandbox(const AdSandbox&) = delete;
    AdSandbox& operator=(const AdSandbox&) = delete;

    static AdSandbox& Current();

    // What the driver uses.
    // Reads the engine's "ads" settings and pumps at the start of each of its frames (its input phase). The
    // sandbox may outlive the engine; it must not be used with it once that engine is gone.
    void Attach(Engine& engine);
    // Reads fill, load frames, AdColony zone names and the reward from an "ads" section; throws naming the key.
    void LoadSettings(const Json& ads);
    // Delivers the results and events that are due. Attach() calls it; a driver that did not attach calls it
    // once per frame, between frames.
    void Pump();
    long pumpCount() const { return pump_; }
    std::size_t pendingEvents() const { return queue_.size(); }

    // Chaos instead of the settings' fill, until switched off with nullopt.
    void SetChaos(std::optional<AdChaos> chaos);
    // Results and events delivered by the pumps so far.
    long deliveredCount() const { return delivered_; }

    void SetFill(AdNetwork n, AdKind k, AdFill f);
    void SetLoadFrames(AdNetwork n, AdKind k, int frames);
    AdFillSetting fill(AdNetwork n, AdKind k) const;

    // The ad on show (the latest one shown), or nullptr.
    const ShownAd* onShow() const { return overlays_.empty() ? nullptr : &overlays_.back().info; }
    // True while a full-screen ad is on screen: the driver runs no frames then.
    bool suspended() const { return !overlays_.empty(); }
    // The player's actions on the ad on show; false when nothing is on show.
    bool Close() { return End(AdOutcome::Closed); }
    bool Finish() { return End(AdOutcome::Finished); }
    bool Skip() { return End(AdOutcome::Skipped); }
    bool Fail() { return End(AdOutcome::Failed); }
    bool Click();

    std::vector<BannerStrip> Banners() const;
    // The same into `out`, reusing its storage (for a renderer that asks every frame).
    void Banners(std::vector<BannerStrip>& out) const;

    // What AdColony does on its own: held ads expire, its server sends a message or an in-app purchase offer.
    int ExpireAdColonyAds();
    void SendAdColonyCustomMessage(const std::string& type, const std::string& message);
    void OfferAdColonyPurchase(const std::string& productId);

    // What the clients were asked, one entry per call ("Chartboost cacheInterstitial Default"); no ids or keys.
    const std::deque<std::string>& journal() const { return journal_; }
    bool Journaled(std::string_view entry) const;
    int JournalCount(std::string_view entry) const;
    void ClearJournal() { journal_.clear(); }

    // What the network clients use.
    void Record(std::string entry);
    // Queues `deliver` for the pump `delayFrames` frames on (at least the next one).
    void Post(int delayFrames, std::function<void()> deliver);
    int loadFrames(AdNetwork n, AdKind k) const { return fill(n, k).loadFrames; }
    bool fills(AdNetwork n, AdKind k) const { return fill(n, k).fill != AdFill::None; }
    void PushOverlay(ShownAd info, std::function<void(AdOutcome)> end, std::function<void()> click);
    // A banner source says where its strip is while it is on screen; it is dropped once `owner` has expired.
    void AddBannerSource(AdNetwork n, std::weak_ptr<const void> owner,
                         std::function<std::optional<BannerPlacement>()> where);
    std::weak_ptr<const void> lifetime() const { return lifetime_; }
    Engine* engine() const { return engine_; }
    const AdReward& reward() const { return reward_; }
    // The settings name of an AdColony zone ("unlisted zone" if the settings do not name it): for the journal.
    std::string ZoneName(std::string_view zoneId) const;
    bool IsRewardedZone(std::string_view zoneId) const;
    NetworkStates& states() { return *states_; }

private:
    struct Idle {};
    explicit AdSandbox(Idle);
    struct Pending {
        long due;
        uint64_t seq;
        std::function<void()> deliver;
    };
    struct Overlay {
        ShownAd info;
        std::function<void(AdOutcome)> end;
        std::function<void()> click;
    };
    struct BannerSource {
        AdNetwork network;
        std::weak_ptr<const void> owner;
        std::function<std::optional<BannerPlacement>()> where;
    };
    bool End(AdOutcome outcome);

    int ChaosPercent() const;

    std::unique_ptr<NetworkStates> states_;
    std::optional<AdChaos> chaos_;
    mutable std::mt19937_64 chaosRandom_;
    long stallUntil_ = 0;
    long delivered_ = 0;
    AdFillSetting fills_[5][3];
    std::vector<std::pair<std::string, std::string>> zones_;  // zone id, settings name
    std::string rewardedZone_;
    AdReward reward_;
    std::vector<Pending> queue_;
    std::vector<Pending> due_;
    uint64_t seq_ = 0;
    long pump_ = 0;
    std::vector<Overlay> overlays_;
    mutable std::vector<BannerSource> banners_;
    std::deque<std::string> journal_;
    Engine* engine_ = nullptr;
    std::shared_ptr<AdSandbox*> self_;  // the engine's input handler holds it, so a dead sandbox is never pumped
    std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
    AdSandbox* previous_ = nullptr;
    bool current_ = false;
};

}  // namespace eng
