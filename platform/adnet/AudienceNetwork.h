#pragma once
// The Audience Network client: ad objects made per placement, attached to a scene object through which the client
// delivers their events (nothing is delivered to an ad that is not attached, or whose object is gone), loaded,
// shown and released. An attached ad is kept by the client until it is released or its object goes.
#include <functional>
#include <memory>
#include <string>

#include "platform/adnet/AdKinds.h"
#include "platform/engine/FieldTraitsFwd.h"

namespace eng {
class SceneObject;
}

namespace audience {

enum class AdPosition { CUSTOM = 0, TOP = 1, BOTTOM = 2 };
enum class AdSize { BANNER_HEIGHT_50, BANNER_HEIGHT_90, RECTANGLE_HEIGHT_250 };

// What every Audience Network ad object shares: its placement, its attachment and its load state.
class AudienceAd : public std::enable_shared_from_this<AudienceAd> {
public:
    virtual ~AudienceAd() = default;
    const std::string& placementId() const { return placementId_; }
    // Delivers this ad's events through `obj` from now on; the client keeps the ad while `obj` lives.
    void Register(eng::SceneObject& obj);
    // Releases the ad: nothing more is delivered, it leaves the screen and the client lets it go.
    void Dispose();
    bool IsValid() const { return loaded_ && !disposed_; }
    bool disposed() const { return disposed_; }
    // Registered, its object alive, and not released.
    bool IsAttached() const { return attachedAlive_ && *attachedAlive_ && !disposed_; }

protected:
    explicit AudienceAd(std::string placementId) : placementId_(std::move(placementId)) {}
    // Starts a load whose result arrives later through OnLoaded or OnFailed, as the fill of `kind` decides then.
    void StartLoad(eng::AdKind kind, const char* what);
    // Queues `deliver` to run on this ad if it is still attached, alive and not released by then.
    void Deliver(std::function<void()> deliver);
    virtual void OnLoaded() = 0;
    virtual void OnFailed(const std::string& error) = 0;

    std::string placementId_;
    std::shared_ptr<const bool> attachedAlive_;  // null until registered
    bool loading_ = false;
    bool loaded_ = false;
    bool disposed_ = false;
};

class InterstitialAd : public AudienceAd {
public:
    static std::shared_ptr<InterstitialAd> Create(std::string placementId);

    std::function<void()> InterstitialAdDidLoad;
    std::function<void(const std::string& error)> InterstitialAdDidFailWithError;
    std::function<void()> InterstitialAdWillLogImpression;
    std::function<void()> InterstitialAdDidClick;
    std::function<void()> InterstitialAdDidClose;
    std::function<void()> interstitialAdActivityDestroyed;

    void LoadAd();
    // Shows the loaded ad; false when it is not loaded.
    bool Show();

private:
    using AudienceAd::AudienceAd;
    void OnLoaded() override;
    void OnFailed(const std::string& error) override;
};

// A banner view.
class AdView : public AudienceAd {
public:
    static std::shared_ptr<AdView> Create(std::string placementId, AdSize size);

    std::function<void()> AdViewDidLoad;
    std::function<void(const std::string& error)> AdViewDidFailWithError;
    std::function<void()> AdViewWillLogImpression;
    std::function<void()> AdViewDidClick;

    void LoadAd();
    // Places the view `y` units below the top edge, full width; it is on screen once loaded.
    bool Show(double y);
    // Places it at the top or bottom edge; CUSTOM is no named place and is refused.
    bool Show(AdPosition position);
    AdSize size() const { return size_; }

private:
    AdView(std::string placementId, AdSize size) : AudienceAd(std::move(placementId)), size_(size) {}
    void OnLoaded() override;
    void OnFailed(const std::string& error) override;
    void Place(AdPosition edge, double y);
    AdSize size_;
    bool placed_ = false;
    AdPosition edge_ = AdPosition::CUSTOM;
    double y_ = 0;
};

// A rewarded video. The game only makes one; it is neither loaded nor shown here.
class RewardedVideoAd : public AudienceAd {
public:
    static std::shared_ptr<RewardedVideoAd> Create(std::string placementId);

private:
    using AudienceAd::AudienceAd;
    void OnLoaded() override {}
    void OnFailed(const std::string&) override {}
};

}  // namespace audience

namespace eng {
// A banner position in a scene: "CUSTOM", "TOP", "BOTTOM" or the number (any integer is kept as it is).
template <>
struct FieldTraits<audience::AdPosition> {
    static std::string Name() { return "adPosition"; }
    static void FromJson(const Json& j, audience::AdPosition& v, const RefResolver&);
    static Json ToJson(audience::AdPosition v);
};
}  // namespace eng
