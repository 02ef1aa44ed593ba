#pragma once
// The Velto ad service's client (the engine vendor's own ads): one entry point for full-screen placements
// (FullScreenAds) and one for banners (BannerAds), each started once with the game id and kept for the run.
// Placements are addressed by name: "video" (interstitial), "rewardedVideo" (rewarded), "banner".
#include <functional>
#include <memory>
#include <string>

namespace velto {

enum class ShowOutcome { Failed = 0, Skipped = 1, Finished = 2 };

// What a ready placement offers. Only a ShowableAd is an ad that can be shown.
class Content {
public:
    Content(std::string placementId, std::string type)
        : placementId_(std::move(placementId)), type_(std::move(type)) {}
    virtual ~Content() = default;
    const std::string& placementId() const { return placementId_; }
    const std::string& type() const { return type_; }

private:
    std::string placementId_;
    std::string type_;
};

class ShowableAd : public Content {
public:
    using ShowCallback = std::function<void(ShowOutcome)>;
    explicit ShowableAd(std::string placementId) : Content(std::move(placementId), "SHOW_AD") {}
    // Shows the ad; the callback, if any, later receives how it ended (Failed at once if it can no longer be shown).
    void Show(ShowCallback resultCallback = {});

private:
    bool shown_ = false;
};

struct FullScreenAds {
    // Starts the service for full-screen placements; later calls change nothing.
    static void Start(const std::string& gameId, bool testMode);
    static bool started();
    static bool IsReady(const std::string& placementId);
    // The content of a ready placement, or nullptr when it is not ready or has none.
    static std::shared_ptr<Content> ContentOf(const std::string& placementId);
};

struct BannerAds {
    // Starts the service's banner entry point; later calls change nothing.
    static void Start(const std::string& gameId, bool testMode);
    static bool started();
    static bool IsReady(const std::string& placementId);

    struct Banner {
        // Puts the placement's banner on screen (once it is ready) until hidden.
        static void Show(const std::string& placementId);
        // Takes the banner off screen; unless destroyed it is kept for the next Show.
        static void Hide(bool destroy = false);
    };
};

}  // namespace velto
