#pragma once
// The Velto ad service's client (the engine vendor's own ads): one entry point for full-screen placements
// (Monetization) and one for banners (Advertisement), each started once with the game id and kept for the run.
// Placements are addressed by name: "video" (interstitial), "rewardedVideo" (rewarded), "banner".
#include <functional>
#include <memory>
#include <string>

namespace velto {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

// What a ready placement offers. Only a ShowAdPlacementContent is an ad that can be shown.
class PlacementContent {
public:
    PlacementContent(std::string placementId, std::string type)
        : placementId_(std::move(placementId)), type_(std::move(type)) {}
    virtual ~PlacementContent() = default;
    const std::string& placementId() const { return placementId_; }
    const std::string& type() const { return type_; }

private:
    std::string placementId_;
    std::string type_;
};

class ShowAdPlacementContent : public PlacementContent {
public:
    using ShowCallback = std::function<void(ShowResult)>;
    explicit ShowAdPlacementContent(std::string placementId) : PlacementContent(std::move(placementId), "SHOW_AD") {}
    // Shows the ad; the callback, if any, later receives how it ended (Failed at once if it can no longer be shown).
    void Show(ShowCallback resultCallback = {});

private:
    bool shown_ = false;
};

struct Monetization {
    // Starts the service for full-screen placements; later calls change nothing.
    static void Initialize(const std::string& gameId, bool testMode);
    static bool isInitialized();
    static bool IsReady(const std::string& placementId);
    // The content of a ready placement, or nullptr when it is not ready or has none.
    static std::shared_ptr<PlacementContent> GetPlacementContent(const std::string& placementId);
};

struct Advertisement {
    // Starts the service's banner entry point; later calls change nothing.
    static void Initialize(const std::string& gameId, bool testMode);
    static bool isInitialized();
    static bool IsReady(const std::string& placementId);

    struct Banner {
        // Puts the placement's banner on screen (once it is ready) until hidden.
        static void Show(const std::string& placementId);
        // Takes the banner off screen; unless destroyed it is kept for the next Show.
        static void Hide(bool destroy = false);
    };
};

}  // namespace velto
