/*
 * Implements ad objects that are registered with a scene object, loaded and shown, with their
 * events run from the sandbox's queue. The client's list holds a strong reference to each
 * registered ad, while queued callbacks, overlays and banner sources hold weak ones and so never
 * prolong an ad's life. Whether an ad is attached is checked when an event is due, not when it is
 * queued. Showing an interstitial uses up its load; a banner stays loaded and is polled for its
 * place. The end of the code converts banner positions to and from JSON.
 */
#include "platform/adnet/AudienceNetwork.h"

#include <algorithm>

#include "platform/adnet/AdLifeline.h"
#include "platform/adnet/AdSandbox.h"
#include "platform/adnet/NetworkStates.h"

namespace audience {

using eng::AdKind;
using eng::AdNetwork;
using eng::AdSandbox;

namespace {

constexpr char kNoFill[] = "No fill";

// Calls a handler through a copy: the handler may release its own ad while it runs.
template <class Handler, class... Args>
void Call(const Handler& handler, const Args&... args) {
    // Games set only the handlers they need, and calling an empty std::function would throw.
    if (!handler) return;
    auto copy = handler;
    copy(args...);
}

}  // namespace

void AudienceAd::Register(eng::SceneObject& obj) {
    AdSandbox& s = AdSandbox::Current();
    s.Record("AudienceNetwork Register " + obj.name());
    // A shared flag that IsAttached() reads later, so the ad never has to touch the scene object
    // itself. Registering again moves the ad to the new object.
    attachedAlive_ = eng::AdLifeline::Of(obj);
    auto& attached = s.states().audience.attached;
    // Works only for an ad owned by a shared_ptr, which the Create functions provide; otherwise it
    // throws.
    auto self = shared_from_this();
    if (std::find(attached.begin(), attached.end(), self) == attached.end()) attached.push_back(self);
}

void AudienceAd::Dispose() {
    AdSandbox& s = AdSandbox::Current();
    s.Record("AudienceNetwork Dispose");
    // Ends IsAttached() and IsValid() at once, so events still in the queue are dropped when their
    // turn comes.
    disposed_ = true;
    auto keep = shared_from_this();  // the client's list may hold the last reference
    std::erase(s.states().audience.attached, keep);
}

void AudienceAd::StartLoad(AdKind kind, const char* what) {
    AdSandbox& s = AdSandbox::Current();
    s.Record(std::string("AudienceNetwork LoadAd ") + what);
    // Only a pending load blocks another. An ad already loaded may load again, and if that answer
    // is no fill it stops being valid.
    if (loading_ || disposed_) return;
    loading_ = true;
    AdSandbox* sandbox = &s;
    s.Post(s.loadFrames(AdNetwork::AudienceNetwork, kind), [sandbox, kind, weak = weak_from_this()] {
        auto ad = weak.lock();
        if (!ad || ad->disposed_) return;
        // Cleared before the handlers run, so a failure handler can call LoadAd again directly.
        ad->loading_ = false;
        const bool filled = sandbox->fills(AdNetwork::AudienceNetwork, kind);
        ad->loaded_ = filled;
        // The load state is already stored at this point: an unattached ad becomes valid all the
        // same and only misses the event.
        if (!ad->IsAttached()) return;
        if (filled) ad->OnLoaded();
        else ad->OnFailed(kNoFill);
    });
}

void AudienceAd::Deliver(std::function<void()> deliver) {
    AdSandbox::Current().Post(0, [weak = weak_from_this(), deliver = std::move(deliver)] {
        auto ad = weak.lock();  // held for the call: the handler may release the ad
        if (ad && ad->IsAttached()) deliver();
    });
}

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string placementId) {
    AdSandbox::Current().Record("AudienceNetwork new InterstitialAd");
    // The constructor is not public, so std::make_shared could not reach it.
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(placementId)));
}

void InterstitialAd::LoadAd() { StartLoad(AdKind::Interstitial, "interstitial"); }
void InterstitialAd::OnLoaded() { Call(InterstitialAdDidLoad); }
void InterstitialAd::OnFailed(const std::string& error) { Call(InterstitialAdDidFailWithError, error); }

bool InterstitialAd::Show() {
    AdSandbox& s = AdSandbox::Current();
    s.Record("AudienceNetwork Show interstitial");
    // Attachment is not asked for: an unregistered ad that is loaded does go on show, but its
    // events are dropped.
    if (!IsValid()) {
        s.Record("AudienceNetwork Show interstitial refused: not loaded");
        return false;
    }
    // One load pays for one show; the next needs a new LoadAd.
    loaded_ = false;
    std::weak_ptr<InterstitialAd> weak = std::static_pointer_cast<InterstitialAd>(shared_from_this());
    auto end = [weak](eng::AdOutcome outcome) {
        auto ad = weak.lock();
        if (!ad) return;
        // A normal close reports its close first; a failed ad only loses its screen.
        if (outcome != eng::AdOutcome::Failed) ad->Deliver([ad = ad.get()] { Call(ad->InterstitialAdDidClose); });
        // After a normal end this is the second event, behind InterstitialAdDidClose; after a
        // failure it is the only one. The plain pointer holds because Deliver locks this same ad
        // before running the callback; capturing a shared_ptr would keep a released ad alive in
        // the queue.
        ad->Deliver([ad = ad.get()] { Call(ad->interstitialAdActivityDestroyed); });
    };
    auto click = [weak] {
        if (auto ad = weak.lock()) ad->Deliver([ad = ad.get()] { Call(ad->InterstitialAdDidClick); });
    };
    s.PushOverlay({AdNetwork::AudienceNetwork, AdKind::Interstitial, "default"}, end, click);
    Deliver([this] { Call(InterstitialAdWillLogImpression); });
    return true;
}

std::shared_ptr<AdView> AdView::Create(std::string placementId, AdSize size) {
    AdSandbox& s = AdSandbox::Current();
    s.Record("AudienceNetwork new AdView");
    auto view = std::shared_ptr<AdView>(new AdView(std::move(placementId), size));
    std::weak_ptr<AdView> weak = view;
    // The view is passed as the owner, so the source is dropped once the last reference to the
    // view goes.
    s.AddBannerSource(AdNetwork::AudienceNetwork, view, [weak]() -> std::optional<eng::BannerPlacement> {
        auto v = weak.lock();
        // Loading and placing may come in either order: a view shown before its load fills appears
        // as soon as the answer arrives.
        if (!v || !v->IsAttached() || !v->loaded_ || !v->placed_) return std::nullopt;
        using Edge = eng::BannerPlacement::Edge;
        const float height = v->size_ == AdSize::BANNER_HEIGHT_50 ? 50.f : v->size_ == AdSize::BANNER_HEIGHT_90 ? 90.f : 250.f;
        switch (v->edge_) {
            case AdPosition::TOP: return eng::BannerPlacement{Edge::Top, 0.f, height};
            case AdPosition::BOTTOM: return eng::BannerPlacement{Edge::Bottom, 0.f, height};
            // CUSTOM uses the stored distance: y = 120 puts the strip's top 120 units below the
            // screen's top edge.
            default: return eng::BannerPlacement{Edge::Offset, static_cast<float>(v->y_), height};
        }
    });
    return view;
}

void AdView::LoadAd() { StartLoad(AdKind::Banner, "banner"); }
void AdView::OnLoaded() { Call(AdViewDidLoad); }
void AdView::OnFailed(const std::string& error) { Call(AdViewDidFailWithError, error); }

void AdView::Place(AdPosition edge, double y) {
    placed_ = true;
    edge_ = edge;
    y_ = y;
}

bool AdView::Show(double y) {
    AdSandbox::Current().Record("AudienceNetwork Show banner at " + std::to_string(static_cast<int>(y)));
    if (disposed_) return false;
    Place(AdPosition::CUSTOM, y);
    // False here means not loaded yet, not refused: the place is kept and takes effect when a load
    // fills.
    return loaded_;
}

bool AdView::Show(AdPosition position) {
    AdSandbox& s = AdSandbox::Current();
    // CUSTOM and numbers outside the enum, which a scene file may contain, get no name and are
    // refused without changing the current place.
    const char* name = position == AdPosition::TOP ? "TOP" : position == AdPosition::BOTTOM ? "BOTTOM" : nullptr;
    if (!name || disposed_) {
        s.Record("AudienceNetwork Show banner refused: no such position");
        return false;
    }
    s.Record(std::string("AudienceNetwork Show banner at ") + name);
    Place(position, 0);
    return loaded_;
}

std::shared_ptr<RewardedVideoAd> RewardedVideoAd::Create(std::string placementId) {
    AdSandbox::Current().Record("AudienceNetwork new RewardedVideoAd");
    return std::shared_ptr<RewardedVideoAd>(new RewardedVideoAd(std::move(placementId)));
}

}  // namespace audience

namespace eng {

namespace {
// Indexed by the enum's value, so the order must stay CUSTOM 0, TOP 1, BOTTOM 2; both conversions
// below rely on it.
constexpr const char* kPositionNames[] = {"CUSTOM", "TOP", "BOTTOM"};
}

void FieldTraits<audience::AdPosition>::FromJson(const Json& j, audience::AdPosition& v, const RefResolver&) {
    if (j.is_number_integer()) {
        // No range check: 7 is kept as 7 and written back as 7. Names must match exactly, so "top"
        // throws, as does a fraction such as 1.5.
        v = static_cast<audience::AdPosition>(j.get<int>());
        return;
    }
    if (j.is_string())
        for (int i = 0; i < 3; ++i)
            if (j.get<std::string>() == kPositionNames[i]) {
                v = static_cast<audience::AdPosition>(i);
                return;
            }
    throw FieldError("expected CUSTOM, TOP, BOTTOM or a number, got " + j.dump());
}

Json FieldTraits<audience::AdPosition>::ToJson(audience::AdPosition v) {
    const int i = static_cast<int>(v);
    // A known value is written by name even if it was read as a number: 1 comes back as "TOP".
    return i >= 0 && i < 3 ? Json(kPositionNames[i]) : Json(i);
}

}  // namespace eng
