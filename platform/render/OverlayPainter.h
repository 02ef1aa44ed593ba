#pragma once
// What is drawn over the scene and its UI: the immediate GUI labels (through their scale matrix), the ad
// sandbox's banner strips and full-screen ads, and a loading bar while a scene loads asynchronously.
#include <string>
#include <vector>

#include "platform/adnet/AdSandbox.h"
#include "platform/render/Canvas2D.h"

namespace render {

// Where the parts of a full-screen ad sit on a screen; the window's press handling uses the same boxes.
struct AdOverlayLayout {
    eng::Rect card;   // the ad itself: a press on it is a click on the ad
    eng::Rect close;  // interstitial: close; rewarded: "Close" once watched to the end
    eng::Rect skip;   // rewarded only
};
AdOverlayLayout LayoutAdOverlay(int width, int height);

// How long a rewarded video runs before it can be closed as watched to the end.
constexpr float kRewardedSeconds = 5.f;

struct OverlayState {
    const eng::AdSandbox* ads = nullptr;
    float adSeconds = 0.f;  // real seconds the current full-screen ad has been on show
};

struct DrawnLabel {
    std::string text;
    eng::Rect rect;
    std::size_t glyphs = 0;
};

class OverlayPainter {
public:
    void Paint(eng::Engine& engine, const OverlayState& state, Canvas2D& canvas);
    const std::vector<DrawnLabel>& labels() const { return labels_; }
    bool loadingBarShown() const { return loadingBar_; }
    std::size_t bannersShown() const { return banners_; }
    bool adShown() const { return adShown_; }

private:
    void PaintLabels(eng::Engine& engine, Canvas2D& canvas);
    void PaintLoading(eng::Engine& engine, Canvas2D& canvas);
    void PaintAds(eng::Engine& engine, const OverlayState& state, Canvas2D& canvas);
    std::vector<DrawnLabel> labels_;
    bool loadingBar_ = false;
    std::size_t banners_ = 0;
    bool adShown_ = false;
};

}  // namespace render
