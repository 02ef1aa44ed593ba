/*
 * Stands in for the ad networks: it decides from settings, or from seeded chaos, whether and when
 * loads fill, and keeps a journal of what happened. Clients post their answers to a queue, and
 * Pump, run from the engine's input handler, delivers those that are due. Ads on show form a stack
 * that End and Click act on in the player's place. The newest sandbox is the current one, and
 * clients reach it through Current.
 */
#include "platform/adnet/AdSandbox.h"

#include <algorithm>
#include <stdexcept>

#include "platform/adnet/AudienceNetwork.h"
#include "platform/adnet/NetworkStates.h"
#include "platform/engine/Engine.h"

namespace eng {

namespace {

AdSandbox* g_current = nullptr;
constexpr std::size_t kJournalCapacity = 10000;

// Indexed by AdOutcome, so the order has to follow that enum.
constexpr std::string_view kOutcomeNames[] = {"closed", "finished", "skipped", "failed"};

[[noreturn]] void BadSetting(const std::string& key, const std::string& what) {
    throw std::runtime_error("ads." + key + ": " + what);
}

// The range is checked as a 64-bit value before narrowing to int; -1, 2.5 and 100001 all throw.
int ReadFrames(const Json& j, const std::string& key) {
    if (!j.is_number_integer() || j.get<int64_t>() < 0 || j.get<int64_t>() > 100000)
        BadSetting(key, "expected a whole number of frames from 0, got " + j.dump());
    return j.get<int>();
}

}  // namespace

// Builds the state through the idle constructor, then takes over as current and remembers the one
// before it.
AdSandbox::AdSandbox() : AdSandbox(Idle{}) {
    previous_ = g_current;
    g_current = this;
    current_ = true;
}

AdSandbox::AdSandbox(Idle) : states_(std::make_unique<NetworkStates>()), self_(std::make_shared<AdSandbox*>(this)) {}

// The shared token is emptied first, so a handler still registered with an engine finds null and
// does nothing. Sandboxes have to go in reverse order of creation, because each one holds a plain
// pointer to its predecessor.
AdSandbox::~AdSandbox() {
    *self_ = nullptr;
    if (current_ && g_current == this) g_current = previous_;
}

// Clients can call in before any sandbox exists: they get a shared idle one, whose queue stands
// still until it is attached to an engine.
AdSandbox& AdSandbox::Current() {
    if (g_current) return *g_current;
    static AdSandbox idle{Idle{}};
    return idle;
}

void AdSandbox::Attach(Engine& engine) {
    // Attaching again to the same engine only reloads the settings; a second handler would pump
    // twice per frame and halve every delay.
    const bool again = engine_ == &engine;
    engine_ = &engine;
    const Json& settings = engine.settings();
    LoadSettings(settings.is_object() && settings.contains("ads") ? settings["ads"] : Json::object());
    if (again) return;
    engine.AddInputHandler([token = self_, target = &engine] {
        // After a move to another engine, the old engine's handler no longer matches and stays
        // quiet.
        if (*token && (*token)->engine_ == target) (*token)->Pump();
    });
}

void AdSandbox::LoadSettings(const Json& ads) {
    // Everything returns to its defaults first, so a setting dropped from the file does not
    // linger. A bad entry throws midway, leaving what was read before it in place.
    for (auto& row : fills_)
        for (auto& f : row) f = AdFillSetting{};
    zones_.clear();
    rewardedZone_.clear();
    reward_ = AdReward{};
    if (!ads.is_object()) return;

    if (ads.contains("adcolony") && ads["adcolony"].contains("zones")) {
        const Json& zones = ads["adcolony"]["zones"];
        if (!zones.is_object()) BadSetting("adcolony.zones", "expected an object of zone names and ids");
        for (const auto& [name, id] : zones.items()) {
            if (!id.is_string()) BadSetting("adcolony.zones." + name, "expected a zone id string");
            zones_.emplace_back(id.get<std::string>(), name);
            // The zone's name, not its id, marks it as rewarded.
            if (name == "rewarded") rewardedZone_ = id.get<std::string>();
        }
    }

    if (!ads.contains("sandbox")) return;
    const Json& sandbox = ads["sandbox"];
    if (!sandbox.is_object()) BadSetting("sandbox", "expected an object");
    int defaultFrames = 1;
    if (sandbox.contains("loadFrames")) defaultFrames = ReadFrames(sandbox["loadFrames"], "sandbox.loadFrames");
    // Written to all slots before "fill" is read, so an entry there can override it.
    for (auto& row : fills_)
        for (auto& f : row) f.loadFrames = defaultFrames;

    if (sandbox.contains("reward")) {
        const Json& r = sandbox["reward"];
        // A missing name or amount reads as null here and fails the type test like a wrong type.
        if (!r.is_object() || !r.value("name", Json()).is_string() || !r.value("amount", Json()).is_number_integer())
            BadSetting("sandbox.reward", "expected {\"name\": text, \"amount\": whole number}");
        reward_ = {r["name"].get<std::string>(), r["amount"].get<int>()};
    }

    if (!sandbox.contains("fill")) return;
    const Json& fill = sandbox["fill"];
    if (!fill.is_object()) BadSetting("sandbox.fill", "expected an object per network");
    for (const auto& [netName, kinds] : fill.items()) {
        const std::string netKey = "sandbox.fill." + netName;
        auto net = ParseAdNetwork(netName);
        if (!net) BadSetting(netKey, "unknown network (velto, chartboost, adcolony, applovin, audience)");
        if (!kinds.is_object()) BadSetting(netKey, "expected an object per kind");
        for (const auto& [kindName, entry] : kinds.items()) {
            const std::string key = netKey + "." + kindName;
            auto kind = ParseAdKind(kindName);
            if (!kind) BadSetting(key, "unknown kind (interstitial, rewarded, banner)");
            // An entry is a fill name or an object: "adcolony": {"rewarded": {"fill": "ad",
            // "loadFrames": 30}} sets slot [2][1] to Ad after 30 frames.
            AdFillSetting& slot = fills_[static_cast<int>(*net)][static_cast<int>(*kind)];
            const Json* fillName = &entry;
            if (entry.is_object()) {
                if (!entry.contains("fill")) BadSetting(key, "expected \"fill\"");
                fillName = &entry["fill"];
                if (entry.contains("loadFrames")) slot.loadFrames = ReadFrames(entry["loadFrames"], key + ".loadFrames");
            }
            auto f = fillName->is_string() ? ParseAdFill(fillName->get<std::string>()) : std::nullopt;
            if (!f) BadSetting(key, "unknown fill " + fillName->dump() + " (none, ad, not-showable, empty)");
            if ((*f == AdFill::NotShowable || *f == AdFill::Empty) && *net != AdNetwork::Velto)
                BadSetting(key, "only Velto placements can be not-showable or empty");
            slot.fill = *f;
        }
    }
}

// Changes the table only; while chaos is on, fill() draws its answers and does not read it.
void AdSandbox::SetFill(AdNetwork n, AdKind k, AdFill f) {
    fills_[static_cast<int>(n)][static_cast<int>(k)].fill = f;
    Record("sandbox fill " + std::string(AdNetworkName(n)) + " " + std::string(AdKindName(k)) + " " +
           std::string(AdFillName(f)));
}

void AdSandbox::SetLoadFrames(AdNetwork n, AdKind k, int frames) {
    fills_[static_cast<int>(n)][static_cast<int>(k)].loadFrames = std::max(0, frames);
}

// Seeding makes a run repeatable as long as the draws come in the same order. A stall in progress
// is dropped.
void AdSandbox::SetChaos(std::optional<AdChaos> chaos) {
    chaos_ = chaos;
    if (chaos_) chaosRandom_.seed(chaos_->seed);
    stallUntil_ = 0;
    Record(chaos_ ? "sandbox chaos on" : "sandbox chaos off");
}

// Gives 0 to 99, so a test with "<" never passes at 0 percent and always does at 100.
int AdSandbox::ChaosPercent() const { return static_cast<int>(chaosRandom_() % 100); }

// Under chaos each call draws anew and advances the generator, so two calls for the same slot can
// differ, and an extra call shifts all later draws.
AdFillSetting AdSandbox::fill(AdNetwork n, AdKind k) const {
    if (!chaos_) return fills_[static_cast<int>(n)][static_cast<int>(k)];
    // A load that never answers is one whose answer is due long after any run ends.
    constexpr int kNever = 1 << 28;
    AdFillSetting drawn;
    drawn.fill = ChaosPercent() < chaos_->noFillPercent ? AdFill::None : AdFill::Ad;
    if (drawn.fill == AdFill::Ad && n == AdNetwork::Velto && ChaosPercent() < 10)
        drawn.fill = ChaosPercent() < 50 ? AdFill::NotShowable : AdFill::Empty;
    // A maxLateFrames of 10 gives 0 to 10 frames; it must not be negative, as -1 would make the
    // divisor 0.
    drawn.loadFrames = ChaosPercent() < chaos_->timeoutPercent
                           ? kNever
                           : static_cast<int>(chaosRandom_() % static_cast<uint64_t>(chaos_->maxLateFrames + 1));
    return drawn;
}

void AdSandbox::Pump() {
    ++pump_;
    auto& attached = states_->audience.attached;
    std::erase_if(attached, [](const std::shared_ptr<audience::AudienceAd>& ad) { return !ad->IsAttached(); });
    if (chaos_) {
        if (pump_ < stallUntil_) return;
        if (ChaosPercent() < chaos_->stallPercent) {
            // If pump 100 draws 4, the stall lasts until 105: pumps 100 to 104 deliver nothing.
            // Due answers stay queued and arrive together afterwards.
            stallUntil_ = pump_ + 1 + static_cast<long>(chaosRandom_() % static_cast<uint64_t>(chaos_->maxStallFrames + 1));
            return;
        }
    }
    if (std::none_of(queue_.begin(), queue_.end(), [&](const Pending& p) { return p.due <= pump_; })) return;
    // Taken out before delivery: what a handler posts waits for a later pump.
    std::vector<Pending> due;
    // Entries not yet due move to the front and keep their order; the due tail is moved out and
    // cut off.
    auto split = std::stable_partition(queue_.begin(), queue_.end(), [&](const Pending& p) { return p.due > pump_; });
    std::move(split, queue_.end(), std::back_inserter(due));
    queue_.erase(split, queue_.end());
    // After a stall several due pumps mix, so the earlier due comes first and posting order breaks
    // ties.
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (auto& p : due) {
        ++delivered_;
        p.deliver();
    }
}

// The delay is at least one pump: at pump 40 both 0 and 1 are due at 41. A handler's own post
// therefore never runs in the same pump.
void AdSandbox::Post(int delayFrames, std::function<void()> deliver) {
    queue_.push_back({pump_ + std::max(1, delayFrames), seq_++, std::move(deliver)});
}

void AdSandbox::PushOverlay(ShownAd info, std::function<void(AdOutcome)> end, std::function<void()> click) {
    Record("on show " + std::string(AdNetworkName(info.network)) + " " + std::string(AdKindName(info.kind)) + " " +
           info.placement);
    overlays_.push_back({std::move(info), std::move(end), std::move(click)});
}

bool AdSandbox::End(AdOutcome outcome) {
    if (overlays_.empty()) return false;
    // Taken off the stack before its callback runs, so the callback can put up another ad without
    // disturbing this one.
    Overlay o = std::move(overlays_.back());
    overlays_.pop_back();
    Record("player " + std::string(kOutcomeNames[static_cast<int>(outcome)]) + " " +
           std::string(AdNetworkName(o.info.network)) + " " + std::string(AdKindName(o.info.kind)));
    if (o.end) o.end(outcome);
    return true;
}

// A click leaves the ad on show; only End removes it. An ad without a click callback is still
// journaled.
bool AdSandbox::Click() {
    if (overlays_.empty()) return false;
    Record("player clicked " + std::string(AdNetworkName(overlays_.back().info.network)));
    if (overlays_.back().click) overlays_.back().click();
    return true;
}

// The source is asked for its place each time banners are listed, so it can move or hide by
// returning nullopt. It is dropped once its owner is gone.
void AdSandbox::AddBannerSource(AdNetwork n, std::weak_ptr<const void> owner,
                                std::function<std::optional<BannerPlacement>()> where) {
    banners_.push_back({n, std::move(owner), std::move(where)});
}

std::vector<BannerStrip> AdSandbox::Banners() const {
    std::vector<BannerStrip> out;
    Banners(out);
    return out;
}

void AdSandbox::Banners(std::vector<BannerStrip>& out) const {
    out.clear();
    std::erase_if(banners_, [](const BannerSource& b) { return b.owner.expired(); });
    // Without an engine a 1280 by 720 screen is assumed; there a strip 50 high sits at y 670 at
    // the bottom and 335 in the middle.
    const float width = engine_ ? static_cast<float>(engine_->screen().width) : 1280.f;
    const float height = engine_ ? static_cast<float>(engine_->screen().height) : 720.f;
    for (const auto& b : banners_) {
        auto p = b.where();
        if (!p) continue;
        float y = 0.f;
        switch (p->edge) {
            case BannerPlacement::Edge::Top: y = 0.f; break;
            case BannerPlacement::Edge::Bottom: y = height - p->height; break;
            case BannerPlacement::Edge::Middle: y = (height - p->height) * 0.5f; break;
            case BannerPlacement::Edge::Offset: y = p->offset; break;
        }
        out.push_back({b.network, Rect{0.f, y, width, p->height}});
    }
}

int AdSandbox::ExpireAdColonyAds() {
    auto& ac = states_->adcolony;
    int expired = 0;
    for (auto& weak : ac.filled) {
        auto ad = weak.lock();
        // Ads already shown or expired are not counted and raise no event.
        if (!ad || ad->Expired || ad->Shown) continue;
        ad->Expired = true;
        ++expired;
        // The ad is marked at once but the event comes on a later pump; the captured reference
        // keeps the ad alive until then.
        Post(0, [this, ad] { states_->adcolony.events.OnExpiring.Raise(ad); });
    }
    std::erase_if(ac.filled, [](const std::weak_ptr<adcolony::InterstitialAd>& w) {
        auto ad = w.lock();
        return !ad || ad->Expired;
    });
    Record("AdColony expired " + std::to_string(expired) + " ads");
    return expired;
}

void AdSandbox::SendAdColonyCustomMessage(const std::string& type, const std::string& message) {
    Record("AdColony custom message " + type);
    Post(0, [this, type, message] { states_->adcolony.events.OnCustomMessageReceived.Raise(type, message); });
}

void AdSandbox::OfferAdColonyPurchase(const std::string& productId) {
    Record("AdColony purchase offer " + productId);
    adcolony::AdRef latest;
    // Filled ads are listed in order, so the last one still held wins, even if it was shown. With
    // none, handlers receive a null ad.
    for (auto& weak : states_->adcolony.filled)
        if (auto ad = weak.lock()) latest = ad;
    Post(0, [this, latest, productId] {
        states_->adcolony.events.OnIAPOpportunity.Raise(latest, productId, adcolony::AdsIAPEngagementType::AUTOMATIC);
    });
}

bool AdSandbox::Journaled(std::string_view entry) const { return JournalCount(entry) > 0; }

// Compares whole entries, so a prefix does not match, and entries pushed out of the full journal
// no longer count.
int AdSandbox::JournalCount(std::string_view entry) const {
    return static_cast<int>(std::count(journal_.begin(), journal_.end(), entry));
}

void AdSandbox::Record(std::string entry) {
    if (journal_.size() >= kJournalCapacity) journal_.pop_front();
    journal_.push_back(std::move(entry));
}

// Journal lines use this name, and the fixed text for an unknown zone, in place of the id.
std::string AdSandbox::ZoneName(std::string_view zoneId) const {
    for (const auto& [id, name] : zones_)
        if (id == zoneId) return name;
    return "unlisted zone";
}

// Without a rewarded zone in the settings no id matches, not even an empty one.
bool AdSandbox::IsRewardedZone(std::string_view zoneId) const { return !rewardedZone_.empty() && zoneId == rewardedZone_; }

}  // namespace eng
