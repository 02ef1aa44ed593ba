/*
 * Draws the balance results into a pixel buffer in memory and writes it out as a PNG. WritePlot
 * stacks one panel per track, uses the same scales in each, and paints grid, axes and then the
 * series, so later marks cover earlier ones. Lines, text and markers all go through Canvas::Fill
 * to Dot, where clipping happens. The implementation define puts the image writer's function
 * bodies in this translation unit; defining it in a second one would give duplicate symbols at
 * link time.
 */
#include "apps/balance/BalancePlot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#include <stb_easy_font.h>

namespace balance {

namespace {

struct Rgb {
    uint8_t r, g, b;
};

// Starts white, with three bytes per pixel and rows packed from the top. With two tracks the
// picture is 1320 by 1240 pixels, or 4,910,400 bytes.
class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w * h * 3), 255) {}
    void Dot(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        uint8_t* p = &px_[static_cast<std::size_t>((y * w_ + x) * 3)];
        p[0] = c.r, p[1] = c.g, p[2] = c.b;
    }
    // Corners may come in any order and both are included: Fill(3, 3, 1, 1, c) paints nine pixels.
    void Fill(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Dot(x, y, c);
    }
    void Line(float x0, float y0, float x1, float y1, Rgb c) {
        // One step more than the longer extent keeps neighbouring samples within a pixel of each
        // other, so the line has no gaps, and keeps n above zero for a line of no length. From (0,
        // 0) to (10, 4), n is 11 and 12 blocks of 2 by 2 pixels are painted.
        const int n = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
        for (int i = 0; i <= n; ++i) {
            const float t = static_cast<float>(i) / n;
            Fill(static_cast<int>(x0 + (x1 - x0) * t), static_cast<int>(y0 + (y1 - y0) * t),
                 static_cast<int>(x0 + (x1 - x0) * t) + 1, static_cast<int>(y0 + (y1 - y0) * t) + 1, c);
        }
    }
    void Text(int x, int y, const std::string& s, Rgb c, int scale = 2) {
        // A quad takes 64 bytes, so the buffer holds 937 of them and longer text is cut off.
        static char buffer[60000];
        const int quads = stb_easy_font_print(0, 0, const_cast<char*>(s.c_str()), nullptr, buffer, sizeof buffer);
        const float* v = reinterpret_cast<const float*>(buffer);
        for (int q = 0; q < quads; ++q) {
            const float* a = v + q * 16;  // four vertices of x, y, z and a packed colour
            // Floats 0 and 1 are one corner and 8 and 9 the opposite one. The minus one allows for
            // Fill's included edge: a quad from 0 to 1 at scale 2 covers pixels 0 and 1.
            Fill(x + static_cast<int>(a[0] * scale), y + static_cast<int>(a[1] * scale),
                 x + static_cast<int>(a[8] * scale) - 1, y + static_cast<int>(a[9] * scale) - 1, c);
        }
    }
    bool Save(const std::string& file) const {
        return stbi_write_png(file.c_str(), w_, h_, 3, px_.data(), w_ * 3) != 0;
    }

private:
    int w_, h_;
    std::vector<uint8_t> px_;
};

const Rgb kPalette[] = {{31, 119, 180}, {255, 127, 14}, {44, 160, 44},  {214, 39, 40},  {148, 103, 189},
                        {140, 86, 75},  {227, 119, 194}, {127, 127, 127}, {188, 189, 34}, {23, 190, 207},
                        {0, 0, 0},      {90, 160, 255},  {255, 90, 160}};

}  // namespace

bool WritePlot(const std::string& file, const std::vector<PlotSeries>& series, int maxRate) {
    // One panel per track: series are grouped by the text before the first comma of their label.
    std::vector<std::string> tracks;
    for (const auto& s : series) {
        const std::string t = s.label.substr(0, s.label.find(','));
        if (std::find(tracks.begin(), tracks.end(), t) == tracks.end()) tracks.push_back(t);
    }
    const int panelW = 900, panelH = 620, legendW = 420;
    Canvas c(panelW + legendW, panelH * static_cast<int>(tracks.size()));
    float maxSeconds = 60.f;
    for (const auto& s : series)
        for (const auto& p : s.points) maxSeconds = std::max(maxSeconds, p.raceSeconds);
    // Rounds up to a whole minute so the top grid line lies on the panel's edge: 130 s gives 180.
    // Starting from 60 keeps the divisor in Y above zero.
    maxSeconds = std::ceil(maxSeconds / 60.f) * 60.f;
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        const int top = static_cast<int>(t) * panelH;
        const int x0 = 80, x1 = panelW - 30, y0 = top + 50, y1 = top + panelH - 60;
        // The floor of 1 avoids dividing by zero when the highest rate is 0. With maxRate 20, rate
        // 10 lands at 80 + 790 * 10 / 20 = 475.
        auto X = [&](float rate) { return x0 + (x1 - x0) * rate / std::max(1, maxRate); };
        // Subtracts from y1 because pixel rows grow downwards, so longer races sit higher.
        auto Y = [&](float sec) { return y1 - (y1 - y0) * sec / maxSeconds; };
        c.Text(x0, top + 14, tracks[t] + ": race time (s) against taps a second; filled = won, hollow = lost",
               {0, 0, 0});
        for (float s = 0; s <= maxSeconds; s += 60) {
            c.Line(x0, Y(s), x1, Y(s), {225, 225, 225});
            c.Text(20, static_cast<int>(Y(s)) - 6, std::to_string(static_cast<int>(s)), {60, 60, 60});
        }
        for (int r = 0; r <= maxRate; r += 2) {
            c.Line(X(r), y0, X(r), y1, {235, 235, 235});
            c.Text(static_cast<int>(X(r)) - 6, y1 + 10, std::to_string(r), {60, 60, 60});
        }
        c.Line(x0, y1, x1, y1, {0, 0, 0});
        c.Line(x0, y0, x0, y1, {0, 0, 0});
        int legendRow = 0;
        // k counts this panel's series only, so a race listed in the same place under each track
        // gets the same colour in each panel.
        for (std::size_t i = 0, k = 0; i < series.size(); ++i) {
            // The comma in the prefix keeps "GamePlay" from also matching the labels of
            // "GamePlay1".
            if (series[i].label.rfind(tracks[t] + ",", 0) != 0) continue;
            const Rgb col = kPalette[k++ % (sizeof kPalette / sizeof kPalette[0])];
            const auto& pts = series[i].points;
            // Comparing j + 1 with the size, rather than j with size - 1, avoids unsigned
            // wrap-around when there are no points.
            for (std::size_t j = 0; j + 1 < pts.size(); ++j)
                c.Line(X(pts[j].rate), Y(pts[j].raceSeconds), X(pts[j + 1].rate), Y(pts[j + 1].raceSeconds), col);
            for (const auto& p : pts) {
                const int px = static_cast<int>(X(p.rate)), py = static_cast<int>(Y(p.raceSeconds));
                c.Fill(px - 4, py - 4, px + 4, py + 4, col);
                // A white 5 by 5 square over the 9 by 9 marker leaves a coloured ring two pixels
                // wide.
                if (!p.won) c.Fill(px - 2, py - 2, px + 2, py + 2, {255, 255, 255});
            }
            const int ly = top + 60 + 26 * legendRow++;
            c.Fill(panelW + 10, ly, panelW + 30, ly + 12, col);
            // The 2 skips the comma and space after the track: "GamePlay, final, level 4" becomes
            // "final, level 4".
            c.Text(panelW + 40, ly - 2, series[i].label.substr(tracks[t].size() + 2), {0, 0, 0});
        }
    }
    return c.Save(file);
}

}  // namespace balance
