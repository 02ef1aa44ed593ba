/*
 * Paints what lies above the scene in a fixed order: GUI labels, then the loading bar, then ads,
 * so a full-screen ad covers the rest. Each step first resets its own record of what was drawn,
 * which the accessors report until the next Paint. Ad boxes come from LayoutAdOverlay, a pure
 * function of the screen size, so other code can work out the same boxes.
 */
#include "platform/render/OverlayPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/UiPainter.h"

namespace render {

using eng::Rect;
using eng::Vec4;
using Align = eng::GuiStyle::Align;

namespace {

constexpr float kDefaultLabelPixels = 16.f;

// The weights add up to 1, so white gives 1; yellow gives 0.89 and pure red only 0.3.
float Luminance(Vec4 c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// Changes only a leading ASCII lowercase letter; an empty string or any other first character
// passes through unchanged.
std::string Capitalised(std::string_view s) {
    std::string out(s);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

}  // namespace

// On a 1920 x 1080 screen the card is 1512 x 810 at (204, 135), with buttons 89.1 high. On 390 x
// 844 it is 312 wide and 218.4 high; 11% of that is only 24, so the buttons take the 36 pixel
// minimum.
AdOverlayLayout LayoutAdOverlay(int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float cw = std::min(w * 0.8f, h * 1.4f), ch = std::min(h * 0.75f, cw * 0.7f);
    AdOverlayLayout l;
    l.card = {(w - cw) * 0.5f, (h - ch) * 0.5f, cw, ch};
    const float b = std::max(36.f, ch * 0.11f);
    l.close = {l.card.x + l.card.width - b * 1.2f, l.card.y + b * 0.2f, b, b};
    // The box ends 0.4 b from the card's right edge and 0.3 b above its bottom.
    l.skip = {l.card.x + l.card.width - b * 3.6f, l.card.y + l.card.height - b * 1.3f, b * 3.2f, b};
    return l;
}

void OverlayPainter::Paint(eng::Engine& engine, const OverlayState& state, Canvas2D& canvas) {
    PaintLabels(engine, canvas);
    PaintLoading(engine, canvas);
    PaintAds(engine, state, canvas);
}

void OverlayPainter::PaintLabels(eng::Engine& engine, Canvas2D& canvas) {
    labels_.clear();
    for (const auto& label : engine.gui().labels()) {
        // A negative scale, as from a flipped matrix, must still give a positive text height.
        const float px = (label.style.fontSize > 0 ? static_cast<float>(label.style.fontSize) : kDefaultLabelPixels) *
                         std::abs(label.scaleY);
        const Vec4 c = label.style.color;
        // Light text gets a dark copy underneath to stay readable on bright scenes; darker text
        // goes without.
        if (Luminance(c) > 0.6f) {
            const float off = std::max(1.f, px * 0.06f);
            const Rect sr{label.rect.x + off, label.rect.y + off, label.rect.width, label.rect.height};
            // The shadow's opacity follows the label's alpha, so both fade together. It has to be
            // drawn first to lie beneath the text.
            canvas.DrawText(label.text, px, label.style.bold, sr, label.style.alignment, label.style.wordWrap,
                            Vec4(0, 0, 0, 0.6f * c.a));
        }
        const std::size_t glyphs =
            canvas.DrawText(label.text, px, label.style.bold, label.rect, label.style.alignment, label.style.wordWrap, c);
        // Records the glyph count of the main text only; the shadow's is not added.
        labels_.push_back({label.text, label.rect, glyphs});
    }
}

void OverlayPainter::PaintLoading(eng::Engine& engine, Canvas2D& canvas) {
    const eng::SceneLoad* load = engine.pendingLoad();
    // Set before the early return, so the flag drops as soon as no load is pending.
    loadingBar_ = load != nullptr;
    if (!load) return;
    const float w = static_cast<float>(engine.screen().width), h = static_cast<float>(engine.screen().height);
    // The engine reports up to 0.9 while it loads and 1 once the scene is in: the bar fills over the loading part.
    const float p = std::clamp(load->progress / 0.9f, 0.f, 1.f);
    const float bh = std::max(14.f, h * 0.025f);
    // Clear of a banner strip at the bottom edge, even on a phone's 390 pixels.
    const Rect back{w * 0.2f, h * 0.75f, w * 0.6f, bh};
    canvas.FillRect(Rect{back.x - 3, back.y - 3, back.width + 6, back.height + 6}, Vec4(0, 0, 0, 0.6f), bh * 0.5f + 3);
    // The fill is never narrower than it is high, so at 0% it shows as a round dot rather than a
    // squeezed sliver.
    canvas.FillRect(Rect{back.x, back.y, std::max(back.width * p, bh), back.height}, Vec4(1.f, 0.78f, 0.15f, 1.f), bh * 0.5f);
    // Rounded to the nearest percent of the rescaled progress: a reported 0.45 reads as 50%.
    const std::string text = "Loading " + std::to_string(static_cast<int>(p * 100.f + 0.5f)) + "%";
    canvas.DrawText(text, bh * 1.1f, true, Rect{back.x, back.y - bh * 1.8f, back.width, bh * 1.5f}, Align::MiddleCenter,
                    false, Vec4(1.f));
}

void OverlayPainter::PaintAds(eng::Engine& engine, const OverlayState& state, Canvas2D& canvas) {
    // Cleared before the early returns, so without a sandbox or an ad the accessors don't report
    // the last frame's state.
    banners_ = 0;
    adShown_ = false;
    if (!state.ads) return;
    for (const eng::BannerStrip& strip : state.ads->Banners()) {
        const std::string name = Capitalised(eng::AdNetworkName(strip.network));
        const Vec4 accent = ColourOfName(name);
        canvas.FillRect(strip.rect, Vec4(0.1f, 0.1f, 0.12f, 0.92f));
        canvas.FillRect(Rect{strip.rect.x, strip.rect.y, 6.f, strip.rect.height}, accent);
        const Rect tag{strip.rect.x + 12.f, strip.rect.y + strip.rect.height * 0.2f, strip.rect.height * 0.9f,
                       strip.rect.height * 0.6f};
        canvas.FillRect(tag, accent, 4.f);
        canvas.DrawText("Ad", tag.height * 0.7f, true, tag, Align::MiddleCenter, false, Vec4(1.f));
        // The escaped bytes are a middle dot in UTF-8.
        canvas.DrawText(name + " banner  \xC2\xB7  sandbox", strip.rect.height * 0.4f, false,
                        Rect{tag.x + tag.width + 12.f, strip.rect.y, strip.rect.width * 0.8f, strip.rect.height},
                        Align::MiddleLeft, false, Vec4(0.95f, 0.95f, 0.95f, 1.f));
        ++banners_;
    }
    // Banners have already been painted by now; with no ad on show they are all that appears.
    const eng::ShownAd* ad = state.ads->onShow();
    if (!ad) return;
    adShown_ = true;
    const int w = engine.screen().width, h = engine.screen().height;
    const AdOverlayLayout l = LayoutAdOverlay(w, h);
    const std::string network = Capitalised(eng::AdNetworkName(ad->network));
    const bool rewarded = ad->kind == eng::AdKind::Rewarded;
    const Vec4 accent = ColourOfName(network);
    // A nearly opaque veil over the whole screen, drawn after the banners so that it dims them
    // too.
    canvas.FillRect(Rect{0, 0, static_cast<float>(w), static_cast<float>(h)}, Vec4(0, 0, 0, 0.88f));
    canvas.FillRect(l.card, accent, 14.f);
    // A darker shade of the accent fills the card's lower 38%, starting at 62% of its height and
    // ending at its bottom edge.
    canvas.FillRect(Rect{l.card.x, l.card.y + l.card.height * 0.62f, l.card.width, l.card.height * 0.38f},
                    Vec4(accent.r * 0.6f, accent.g * 0.6f, accent.b * 0.6f, 1.f), 14.f);
    const float big = l.card.height * 0.12f;
    canvas.DrawText(network, big, true, Rect{l.card.x, l.card.y + l.card.height * 0.18f, l.card.width, big * 1.4f},
                    Align::MiddleCenter, false, Vec4(1.f));
    canvas.DrawText(std::string(rewarded ? "Rewarded video" : "Interstitial") + "  \xC2\xB7  " + ad->placement, big * 0.4f,
                    false, Rect{l.card.x, l.card.y + l.card.height * 0.36f, l.card.width, big}, Align::MiddleCenter,
                    false, Vec4(1.f, 1.f, 1.f, 0.9f));
    canvas.DrawText("Sandbox ad: no network, no tracking", big * 0.32f, false,
                    Rect{l.card.x, l.card.y + l.card.height * 0.68f, l.card.width, big}, Align::MiddleCenter, false,
                    Vec4(1.f, 1.f, 1.f, 0.8f));
    if (rewarded) {
        const float left = kRewardedSeconds - state.adSeconds;
        const bool watched = left <= 0.f;
        // The clamp holds the bar at full width once the time passes kRewardedSeconds.
        const float bar = std::clamp(state.adSeconds / kRewardedSeconds, 0.f, 1.f);
        canvas.FillRect(Rect{l.card.x + 20.f, l.card.y + l.card.height * 0.55f, (l.card.width - 40.f) * bar, 8.f},
                        Vec4(1.f, 0.85f, 0.2f, 1.f), 4.f);
        // Rounding up keeps the countdown from showing 0 before the reward: after 3.2 of 5
        // seconds, 1.8 remain and it reads 2 s.
        const std::string countdown = watched ? "Reward earned" : "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
        canvas.DrawText(countdown, big * 0.45f, true, Rect{l.card.x + 20.f, l.skip.y, l.card.width * 0.5f, l.skip.height},
                        Align::MiddleLeft, false, Vec4(1.f));
        canvas.FillRect(l.skip, Vec4(0.1f, 0.1f, 0.1f, 0.85f), l.skip.height * 0.5f);
        // The same box serves throughout; only its wording changes once the video has been
        // watched.
        canvas.DrawText(watched ? "Close" : "Skip", l.skip.height * 0.5f, true, l.skip, Align::MiddleCenter, false, Vec4(1.f));
        // A rewarded ad gains its corner cross only at the end, while an interstitial shows it
        // from the first frame.
        if (watched) {
            canvas.FillRect(l.close, Vec4(0.1f, 0.1f, 0.1f, 0.85f), l.close.height * 0.5f);
            canvas.DrawText("\xC3\x97", l.close.height * 0.8f, true, l.close, Align::MiddleCenter, false, Vec4(1.f));
        }
    } else {
        canvas.FillRect(l.close, Vec4(0.1f, 0.1f, 0.1f, 0.85f), l.close.height * 0.5f);
        canvas.DrawText("\xC3\x97", l.close.height * 0.8f, true, l.close, Align::MiddleCenter, false, Vec4(1.f));
    }
}

}  // namespace render
