/*
 * Paints the collected UI elements onto a canvas and keeps a record of each one. Paint rebuilds
 * the record list from empty on every call, works out each element's rectangle, canvas scale and
 * owning button, then branches on whether it is an image, a text or a progress strip. Images go
 * through DrawSprite, which picks a shape routine by sprite name and falls back to a titled card
 * coloured by ColourOfName. Find only reads the records of the latest Paint, so it has to be
 * called after it.
 */
#include "platform/render/UiPainter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace render {

using eng::Rect;
using eng::Vec2;
using eng::Vec4;

namespace {

constexpr float kPi = 3.14159265f;

// Only the upper end is capped: 0.95 lightened by 1.1 stops at 1 instead of 1.045. Alpha is left
// alone, so shading never changes how opaque an element is.
Vec4 Shade(Vec4 c, float k) { return {std::min(c.r * k, 1.f), std::min(c.g * k, 1.f), std::min(c.b * k, 1.f), c.a}; }
Vec4 Greyed(Vec4 c) {
    const float y = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return {y * 0.7f + 0.15f, y * 0.7f + 0.15f, y * 0.7f + 0.15f, c.a};
}
Rect Inset(const Rect& r, float k) { return {r.x + k, r.y + k, r.width - 2 * k, r.height - 2 * k}; }

// "promo_BikeRush" -> "Bike Rush": the words of a picture's name.
std::string TitleOf(std::string_view name) {
    if (name.rfind("promo_", 0) == 0) name.remove_prefix(6);
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '_' || c == '-') {
            out += ' ';
            continue;
        }
        // A capital starts a word after a small letter, or ends a run of capitals ("BMXRush" -> "BMX Rush").
        const auto up = [&](std::size_t k) { return k < name.size() && std::isupper(static_cast<unsigned char>(name[k])); };
        // In "BMXRush" the X gets no space because another capital follows it, while the R does
        // because a small letter follows. The test for a following '_' keeps "BMX_Rush" from
        // becoming "BM X Rush", and the last two tests prevent a second space after a separator.
        if (i > 0 && up(i) && (!up(i - 1) || (i + 1 < name.size() && !up(i + 1) && name[i + 1] != '_')) &&
            name[i - 1] != '_' && name[i - 1] != '-')
            out += ' ';
        out += c;
    }
    return out;
}

}  // namespace

Vec4 ColourOfName(std::string_view name) {
    uint32_t h = 2166136261u;
    // FNV-1a hash; the unsigned product is meant to wrap. The cast to uint8_t gives the same hash
    // whether char is signed or not.
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    // Hue counted in sixths of the colour circle. A remainder of 90 gives 1.5, so x is 0.5 and
    // sector 1 yields (0.5, 1, 0), which the last line turns into (0.525, 0.8, 0.25).
    const float hue = static_cast<float>(h % 360u) / 60.f;
    const float x = 1.f - std::abs(std::fmod(hue, 2.f) - 1.f);
    const std::array<Vec4, 6> wheel{Vec4(1, x, 0, 1), Vec4(x, 1, 0, 1), Vec4(0, 1, x, 1),
                                    Vec4(0, x, 1, 1), Vec4(x, 0, 1, 1), Vec4(1, 0, x, 1)};
    const Vec4 c = wheel[static_cast<std::size_t>(hue) % 6];
    // Keeps each channel between 0.25 and 0.8, so no name gives black or a glaring colour and
    // Picture's white title stands out.
    return {0.25f + 0.55f * c.r, 0.25f + 0.55f * c.g, 0.25f + 0.55f * c.b, 1.f};
}

namespace {

void ThickLine(Canvas2D& canvas, Vec2 a, Vec2 b, float width, Vec4 color) {
    const Vec2 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // A line of no length has no direction, and the next step would divide by zero.
    if (len <= 0.f) return;
    // Half the width, at right angles to the line; the two triangles share the diagonal from a - n
    // to b + n and form a square-ended bar.
    const Vec2 n = Vec2(-d.y, d.x) / len * (width * 0.5f);
    canvas.FillTriangle(a - n, a + n, b + n, color);
    canvas.FillTriangle(a - n, b + n, b - n, color);
}

void Star(Canvas2D& canvas, const Rect& r, Vec4 color) {
    const Vec2 c = r.Center();
    const float outer = std::min(r.width, r.height) * 0.5f, inner = outer * 0.45f;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up, as y grows downward, and turns 36 degrees per step. Even steps run
        // from a tip to a notch and odd ones back, so ten triangles around the centre make five
        // points.
        const float a0 = -kPi / 2 + kPi * static_cast<float>(i) / 5.f, a1 = a0 + kPi / 5.f;
        const float r0 = i % 2 ? inner : outer, r1 = i % 2 ? outer : inner;
        canvas.FillTriangle(c, c + Vec2(std::cos(a0), std::sin(a0)) * r0, c + Vec2(std::cos(a1), std::sin(a1)) * r1, color);
    }
}

void Arrow(Canvas2D& canvas, const Rect& r, Vec4 bg, bool right, float scale) {
    canvas.FillRect(r, bg, 10.f * scale);
    const Vec2 c = r.Center();
    // The tip lies s from the centre and the back edge 0.7 s on the other side; d mirrors both for
    // the left arrow.
    const float s = std::min(r.width, r.height) * 0.28f, d = right ? 1.f : -1.f;
    canvas.FillTriangle(c + Vec2(d * s, 0), c + Vec2(-d * s * 0.7f, -s), c + Vec2(-d * s * 0.7f, s), Vec4(1, 1, 1, bg.a));
}

// Streaks from the screen's middle toward its edges, each sliding outward on its own phase.
void SpeedLines(Canvas2D& canvas, const Rect& r, Vec4 color, float seconds) {
    if (color.a <= 0.01f) return;
    const Vec2 c = r.Center();
    const float reach = std::sqrt(r.width * r.width + r.height * r.height) * 0.5f;
    constexpr int kStreaks = 28;
    for (int i = 0; i < kStreaks; ++i) {
        // A fixed scatter of angles and speeds, so the picture is the same for the same clock.
        const float k = static_cast<float>(i);
        // The step is about 137.5 degrees, so consecutive streaks land far apart instead of
        // sweeping round in order.
        const float angle = k * 2.39996f;
        // Each streak runs 1.1 to 1.47 cycles a second from its own offset, and fmod restarts it
        // at the inner end. Streak 0 at 0.5 seconds is at phase 0.55.
        const float phase = std::fmod(seconds * (1.1f + 0.37f * std::fmod(k * 0.618f, 1.f)) + k * 0.173f, 1.f);
        const float inner = reach * (0.45f + 0.5f * phase), outer = inner + reach * (0.12f + 0.1f * std::fmod(k * 0.41f, 1.f));
        const Vec2 d(std::cos(angle), std::sin(angle));
        const Vec2 n(-d.y, d.x);
        const float w = std::max(1.f, reach * 0.004f) * (1.f + phase);
        Vec4 streak = color;
        // The sine is zero at both ends of the cycle, which hides the jump back from the edge to
        // the start.
        streak.a *= std::sin(phase * kPi);
        canvas.FillTriangle(c + d * inner, c + d * outer + n * w, c + d * outer - n * w, streak);
    }
}

void Strip(Canvas2D& canvas, const eng::ProgressStrip& strip, const Rect& r, float scale) {
    const float bar = std::max(2.f, r.height * 0.22f);
    const float dot = std::max(4.f, r.height * 0.55f), big = std::max(6.f, r.height * 0.9f);
    // Insets the track by half the large dot so that dots at 0 and 1 stay inside the strip. With a
    // width of 200 and a height of 20, big is 18 and span 182, so a mark at 0.5 lands at r.x +
    // 100.
    const float x0 = r.x + big * 0.5f, span = std::max(r.width - big, 1.f), cy = r.Center().y;
    canvas.FillRect(Rect{r.x, cy - bar * 0.5f, r.width, bar}, strip.color, bar * 0.5f);
    auto at = [&](float f) { return x0 + span * std::clamp(f, 0.f, 1.f); };
    for (std::size_t i = 0; i < strip.marks.size(); ++i) {
        if (static_cast<int>(i) == strip.highlighted) continue;
        const float x = at(strip.marks[i]);
        canvas.FillRect(Rect{x - dot * 0.5f - scale, cy - dot * 0.5f - scale, dot + 2 * scale, dot + 2 * scale},
                        Vec4(0, 0, 0, 0.6f * strip.markColor.a), dot * 0.5f + scale);
        canvas.FillRect(Rect{x - dot * 0.5f, cy - dot * 0.5f, dot, dot}, strip.markColor, dot * 0.5f);
    }
    // The highlighted mark last, so it stays in sight when another rider sits on the same spot.
    if (strip.highlighted >= 0 && static_cast<std::size_t>(strip.highlighted) < strip.marks.size()) {
        const float x = at(strip.marks[static_cast<std::size_t>(strip.highlighted)]);
        canvas.FillRect(Rect{x - big * 0.5f, cy - big * 0.5f, big, big}, Vec4(0.05f, 0.05f, 0.08f, 0.9f), big * 0.5f);
        // The smaller disc leaves a dark ring 0.14 of big wide around it.
        const float in = big * 0.72f;
        canvas.FillRect(Rect{x - in * 0.5f, cy - in * 0.5f, in, in}, strip.highlightColor, in * 0.5f);
    }
}

void Picture(Canvas2D& canvas, std::string_view name, const Rect& r, Vec4 tint, float scale) {
    const Vec4 base = ColourOfName(name) * tint;
    canvas.FillRect(r, base, 8.f * scale);
    canvas.FillRect(Rect{r.x, r.y + r.height * 0.6f, r.width, r.height * 0.4f}, Shade(base, 0.7f), 8.f * scale);
    const std::string title = TitleOf(name);
    const float px = std::clamp(r.height * 0.28f, 10.f, 64.f);
    canvas.DrawText(title, px, true, Inset(r, 4.f), eng::GuiStyle::Align::MiddleCenter, true, Vec4(1, 1, 1, tint.a));
}

}  // namespace

float CanvasScale(const eng::SceneObject& object, const eng::Screen& screen) {
    // Starts at the object itself and climbs, so the nearest canvas wins when canvases are nested.
    for (const eng::SceneObject* a = &object; a; a = a->parent())
        if (auto* c = a->Find<eng::Canvas>()) return c->ScaleFactor(screen);
    return 1.f;
}

// An unknown name is not an error: it ends in Picture and shows up as a card bearing that name.
// Only "speedlines" uses the clock.
void DrawSprite(Canvas2D& canvas, std::string_view sprite, const Rect& r, Vec4 color, float scale, float seconds) {
    if (sprite.empty()) canvas.FillRect(r, color);
    else if (sprite == "speedlines") SpeedLines(canvas, r, color, seconds);
    else if (sprite == "rounded") canvas.FillRect(r, color, 10.f * scale);
    else if (sprite == "circle") canvas.FillRect(r, color, std::min(r.width, r.height) * 0.5f);
    else if (sprite == "pill") canvas.FillRect(r, color, r.height * 0.5f);
    else if (sprite == "coin") {
        const float d = std::min(r.width, r.height);
        // A centred square keeps the coin round in an oblong rectangle. Each inset matches its
        // radius: with d at 50 the discs are 50, 40 and 20 across.
        const Rect sq{r.Center().x - d / 2, r.Center().y - d / 2, d, d};
        canvas.FillRect(sq, Vec4(0.8f, 0.55f, 0.05f, color.a), d / 2);
        canvas.FillRect(Inset(sq, d * 0.1f), Vec4(color.r, 0.82f * color.g, 0.2f * color.b, color.a), d * 0.4f);
        canvas.FillRect(Inset(sq, d * 0.3f), Vec4(1.f, 0.92f, 0.55f, color.a), d * 0.2f);
    } else if (sprite == "star") Star(canvas, r, color);
    else if (sprite == "arrow_left" || sprite == "arrow_right") Arrow(canvas, r, color, sprite == "arrow_right", scale);
    else if (sprite == "lock") {
        const float w = std::min(r.width, r.height * 0.8f);
        const Rect body{r.Center().x - w / 2, r.y + r.height * 0.45f, w, r.height * 0.5f};
        const Rect arch{r.Center().x - w * 0.32f, r.y + r.height * 0.08f, w * 0.64f, r.height * 0.6f};
        // Order matters: the arch, then its dark inside, then the body, which covers the lower
        // part of both.
        canvas.FillRect(arch, color, w * 0.32f);
        canvas.FillRect(Inset(arch, w * 0.1f), Vec4(0, 0, 0, 0.55f * color.a), w * 0.22f);
        canvas.FillRect(body, color, 4.f * scale);
    } else if (sprite == "check") {
        auto at = [&](float u, float v) { return Vec2(r.x + r.width * u, r.y + r.height * v); };
        // Both strokes use the same corner point, so the tick has no gap at its bend.
        ThickLine(canvas, at(0.18f, 0.55f), at(0.42f, 0.8f), r.height * 0.14f, color);
        ThickLine(canvas, at(0.42f, 0.8f), at(0.84f, 0.22f), r.height * 0.14f, color);
    } else Picture(canvas, sprite, r, color, scale);
}

// The pointer refers into drawn_ and is good only until the next Paint. If an object has several
// drawn elements, the first one recorded is returned.
const DrawnElement* UiPainter::Find(const eng::SceneObject* object) const {
    for (const auto& d : drawn_)
        if (d.object == object) return &d;
    return nullptr;
}

void UiPainter::Paint(eng::Engine& engine, const PointerState& pointer, Canvas2D& canvas, float seconds) {
    // Cleared before the scene check, so without a scene no records of an earlier frame remain.
    drawn_.clear();
    if (!engine.hasScene()) return;
    const eng::Screen& screen = engine.screen();
    eng::UiSystem::CollectElements(engine.scene(), graphics_);
    for (eng::UiElement* g : graphics_) {
        const eng::SceneObject& obj = g->object();
        const auto* rt = obj.Find<eng::UIRect>();
        // An element without a rectangle is neither drawn nor recorded, so Find gives nullptr for
        // it.
        if (!rt) continue;
        const Rect r = rt->ScreenRect();
        const float scale = CanvasScale(obj, screen);
        // The nearest button at or above decides whether this element looks disabled.
        const eng::Button* owner = nullptr;
        for (const eng::SceneObject* a = &obj; a && !owner; a = a->parent()) owner = a->Find<eng::Button>();
        const bool disabled = owner && !owner->interactable;
        DrawnElement rec{&obj, r, 0, false};

        if (auto* img = dynamic_cast<eng::Image*>(g)) {
            Vec4 c = img->color;
            const auto* button = obj.Find<eng::Button>();
            if (button && button->enabledAndShown()) {
                const bool pressed = pointer.pressed == button;
                // Nothing lights up while the pointer is held, so dragging across other buttons
                // leaves them unchanged.
                const bool hover = r.Contains(pointer.position) && !pointer.held;
                Rect br = r;
                if (pressed) {
                    c = Shade(c, 0.72f);
                    br.y += 2.f * scale;
                } else if (hover && button->interactable) c = Shade(c, 1.1f);
                if (!button->interactable) c = Greyed(c);
                // The shadow goes under the face, at the unshifted place. A pressed button has
                // none, which makes it look pushed in.
                if (!pressed) canvas.FillRect(Rect{r.x, r.y + 3.f * scale, r.width, r.height}, Vec4(0, 0, 0, 0.3f * c.a), 10.f * scale);
                if (img->sprite.empty()) canvas.FillRect(br, c, 10.f * scale);
                else DrawSprite(canvas, img->sprite, br, c, scale);
            } else {
                DrawSprite(canvas, img->sprite, r, disabled ? Greyed(c) : c, scale, seconds);
            }
            // Judged by alpha alone; greying keeps alpha, so a disabled image still counts as
            // filled.
            rec.filled = c.a > 0.f;
        } else if (auto* text = dynamic_cast<eng::Text*>(g)) {
            Vec4 c = text->color;
            if (disabled) c.a *= 0.5f;
            const float px = static_cast<float>(text->fontSize) * scale;
            const float luminance = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
            Rect tr = r;
            // The same shift as the pressed face gets, so a label moves together with its button.
            if (owner && pointer.pressed == owner) tr.y += 2.f * scale;
            if (text->outline) {
                // A rim of dark copies all round: reads over sky, clouds and kerbs alike.
                const float o = std::max(1.f, px * 0.06f);
                const Vec4 rim(0.02f, 0.02f, 0.05f, Canvas2D::kRimOpacity * c.a);
                canvas.DrawTextRim(text->text, px, false, tr, text->alignment, true, rim, o);
            } else if (luminance > 0.6f) {
                // Light text gets a soft shadow so it reads over the 3D scene as well as over panels.
                const Rect sr{tr.x + std::max(1.f, px * 0.06f), tr.y + std::max(1.f, px * 0.06f), tr.width, tr.height};
                canvas.DrawText(text->text, px, false, sr, text->alignment, true, Vec4(0, 0, 0, 0.55f * c.a));
            }
            // Drawn last, over its rim or shadow, and only this call's glyphs are counted, not
            // those of the dark copies.
            rec.glyphs = canvas.DrawText(text->text, px, false, tr, text->alignment, true, c);
        } else if (auto* strip = dynamic_cast<eng::ProgressStrip*>(g)) {
            Strip(canvas, *strip, r, scale);
            rec.filled = strip->color.a > 0.f;
        }
        // Recorded even when nothing visible came out; glyphs and filled tell the difference.
        drawn_.push_back(rec);
    }
}

}  // namespace render
