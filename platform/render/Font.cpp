/*
 * Bakes each face of kFaces, over the code points of kRanges, into one shared atlas, then turns
 * UTF-8 text into quads that point into it. Load has to succeed first: until then faces_ is empty,
 * measuring gives 0 and layout adds no quads. Measuring and layout step through text with the same
 * decoder, advances and '?' fallback, so a line's measured width matches where its glyphs land.
 */
#include "platform/render/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace render {

namespace {

// The code points baked: ASCII, Latin-1 and the common punctuation (quotes, dashes, ellipsis, euro).
struct CodeRange {
    uint32_t first;
    int count;
};
constexpr std::array kRanges{CodeRange{32, 95}, CodeRange{160, 96}, CodeRange{0x2010, 24}, CodeRange{0x20AC, 1}};

// Oversampling multiplies a face's texels in both directions: 22 pixels at 2 takes about the room
// of 44 pixels at 1.
struct FaceBake {
    bool bold;
    float pixels;
    unsigned oversample;
};
// A small face for small text (sharper), large ones for headings; bold text scales the bold face.
constexpr std::array kFaces{FaceBake{false, 22.f, 2}, FaceBake{false, 60.f, 1}, FaceBake{true, 60.f, 1}};

// In one read of the file's size: a stream iterator goes byte by byte, which costs more than the bake itself.
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);  // fails for a folder too
    if (ec || size == 0) return false;
    std::ifstream in(path, std::ios::binary);
    out.resize(static_cast<std::size_t>(size));
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size)));
}

}  // namespace

// One kFaces entry after baking. chars runs parallel to kRanges; a code point outside them gives
// nullptr, and callers then use '?', which the ASCII range holds.
struct Font::Face {
    bool bold = false;
    float pixels = 0.f;
    float ascent = 0.f, descent = 0.f, lineGap = 0.f;  // at `pixels`
    std::vector<std::vector<stbtt_packedchar>> chars;   // per code range
    const stbtt_packedchar* Find(uint32_t cp) const {
        for (std::size_t r = 0; r < kRanges.size(); ++r)
            if (cp >= kRanges[r].first && cp < kRanges[r].first + static_cast<uint32_t>(kRanges[r].count))
                return &chars[r][cp - kRanges[r].first];
        return nullptr;
    }
};

// Defined here, where Face is complete: the header only declares it, and a vector of it cannot be
// destroyed there.
Font::Font() = default;
Font::~Font() = default;

// Needs i inside s. A call consumes at least one byte, so loops over it end, and a byte that
// breaks a sequence is left for the next call. U+FFFD is not among the baked ranges, so malformed
// text shows as '?'.
uint32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the lead byte's own bits: 5, 4 or 3 of them for 1, 2 or 3 extra bytes. For C3 A9
    // (hex), C3 & 1F gives 3, then 3 << 6 | 29 gives E9.
    uint32_t cp = c & (0x3Fu >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
    }
    return cp;
}

bool Font::Load(const std::string& regularPath, const std::string& boldPath, std::string& error) {
    // Cleared first so that a failure below leaves loaded() false, even after an earlier success.
    faces_.clear();
    std::vector<unsigned char> regular, bold;
    if (!ReadFile(regularPath, regular)) {
        error = "cannot read font " + regularPath + " (install fonts-dejavu-core)";
        return false;
    }
    if (!ReadFile(boldPath, bold)) bold = regular;  // bold text then draws in the regular face

    atlas_.assign(static_cast<std::size_t>(kAtlasWidth) * kAtlasHeight, 0);
    stbtt_pack_context pc;
    // One pixel of padding keeps neighbouring glyphs apart. Once this succeeds, each way out has
    // to call stbtt_PackEnd, which frees what the packer allocated.
    if (!stbtt_PackBegin(&pc, atlas_.data(), kAtlasWidth, kAtlasHeight, 0, 1, nullptr)) {
        error = "cannot start the font atlas";
        return false;
    }
    // Kept only when every face bakes, so a failed load leaves the font unloaded.
    std::vector<Face> faces;
    for (const auto& bake : kFaces) {
        const std::vector<unsigned char>& data = bake.bold ? bold : regular;
        stbtt_fontinfo info;
        if (!stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
            stbtt_PackEnd(&pc);
            error = "not a TrueType font: " + (bake.bold ? boldPath : regularPath);
            return false;
        }
        Face face;
        face.bold = bake.bold;
        face.pixels = bake.pixels;
        int asc = 0, desc = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
        // This scale makes ascent minus descent equal bake.pixels; descent is negative, as it lies
        // below the baseline.
        const float scale = stbtt_ScaleForPixelHeight(&info, bake.pixels);
        face.ascent = static_cast<float>(asc) * scale;
        face.descent = static_cast<float>(desc) * scale;
        face.lineGap = static_cast<float>(gap) * scale;
        face.chars.resize(kRanges.size());
        std::vector<stbtt_pack_range> ranges(kRanges.size());
        for (std::size_t r = 0; r < kRanges.size(); ++r) {
            face.chars[r].resize(static_cast<std::size_t>(kRanges[r].count));
            // The packer writes glyph boxes, offsets and advances straight into face.chars[r], so
            // that vector needs its full size before its pointer is taken.
            ranges[r] = stbtt_pack_range{bake.pixels, static_cast<int>(kRanges[r].first), nullptr, kRanges[r].count,
                                         face.chars[r].data(), 0, 0};
        }
        stbtt_PackSetOversampling(&pc, bake.oversample, bake.oversample);
        if (!stbtt_PackFontRanges(&pc, data.data(), 0, ranges.data(), static_cast<int>(ranges.size()))) {
            stbtt_PackEnd(&pc);
            error = "the font atlas is too small";
            return false;
        }
        faces.push_back(std::move(face));
    }
    stbtt_PackEnd(&pc);
    faces_ = std::move(faces);
    return true;
}

// The indices follow the order of kFaces, so the two change together. At 26 px the small face is
// enlarged about 1.18 times; at 27 px the large one is shrunk to 0.45. Needs a loaded font.
const Font::Face& Font::Pick(float px, bool bold) const {
    if (bold) return faces_[2];
    return px <= 26.f ? faces_[0] : faces_[1];
}

float Font::LineHeight(float px) const {
    const Face& f = faces_[1];
    return (f.ascent - f.descent + f.lineGap) * px / f.pixels;
}

float Font::MeasureWidth(std::string_view text, float px, bool bold) const {
    if (faces_.empty()) return 0.f;
    const Face& f = Pick(px, bold);
    const float s = px / f.pixels;
    float w = 0.f;
    for (std::size_t i = 0; i < text.size();) {
        const uint32_t cp = NextCodePoint(text, i);
        const stbtt_packedchar* g = f.Find(cp);
        if (!g) g = f.Find('?');
        w += g->xadvance * s;
    }
    return w;
}

void Font::Layout(std::string_view text, float px, bool bold, const eng::Rect& box, eng::GuiStyle::Align align,
                  bool wrap, std::vector<GlyphQuad>& out) const {
    if (faces_.empty() || text.empty() || px <= 0.f) return;
    const Face& f = Pick(px, bold);
    const float s = px / f.pixels;

    // Break into lines: at newlines, and with wrap on, before a word that would cross the box's right edge.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // With <=, text ending in a newline gets its empty last line: for "a\n" start goes 0, 2, then
    // 3 and stops.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view para = text.substr(start, end - start);
        // Each round moves one line out of para, cutting at the last space whose text before it
        // still fits, and drops that space. At 10 px a character in a box 50 wide, "aa bb cc" (80)
        // gives "aa bb" and leaves "cc".
        while (wrap && box.width > 0.f && MeasureWidth(para, px, bold) > box.width) {
            std::size_t cut = std::string_view::npos;
            for (std::size_t sp = para.find(' '); sp != std::string_view::npos; sp = para.find(' ', sp + 1)) {
                if (MeasureWidth(para.substr(0, sp), px, bold) > box.width) break;
                cut = sp;
            }
            if (cut == std::string_view::npos || cut == 0) break;  // one long word: let it run over
            lines.push_back(para.substr(0, cut));
            para = para.substr(cut + 1);
        }
        lines.push_back(para);
        start = end + 1;
    }

    // Reads align as a 3 by 3 grid, row by row from the top left: 5 gives col 2 and row 1, right
    // and middle. The enum's order has to match.
    const int col = static_cast<int>(align) % 3, row = static_cast<int>(align) / 3;
    const float lineHeight = (f.ascent - f.descent + f.lineGap) * s;
    // The gap after the last line is left out, or centred and bottom text would sit too high:
    // three lines of 20 with gaps of 2 make 64, not 66.
    const float textHeight = lineHeight * static_cast<float>(lines.size()) - f.lineGap * s;
    float top = box.y;
    if (row == 1) top = box.y + (box.height - textHeight) * 0.5f;
    else if (row == 2) top = box.y + box.height - textHeight;

    for (std::size_t l = 0; l < lines.size(); ++l) {
        const float width = MeasureWidth(lines[l], px, bold);
        float x = box.x;
        if (col == 1) x = box.x + (box.width - width) * 0.5f;
        else if (col == 2) x = box.x + box.width - width;
        x = std::round(x);
        const float baseline = std::round(top + lineHeight * static_cast<float>(l) + f.ascent * s);
        for (std::size_t i = 0; i < lines[l].size();) {
            const uint32_t cp = NextCodePoint(lines[l], i);
            const stbtt_packedchar* g = f.Find(cp);
            if (!g) g = f.Find('?');
            if (g->x1 > g->x0) {
                GlyphQuad q;
                // The size comes from the offsets, which are in baked pixels, and not from the
                // atlas box, which oversampling enlarges.
                q.screen = {x + g->xoff * s, baseline + g->yoff * s, (g->xoff2 - g->xoff) * s, (g->yoff2 - g->yoff) * s};
                q.uv0 = {static_cast<float>(g->x0) / kAtlasWidth, static_cast<float>(g->y0) / kAtlasHeight};
                q.uv1 = {static_cast<float>(g->x1) / kAtlasWidth, static_cast<float>(g->y1) / kAtlasHeight};
                out.push_back(q);
            }
            x += g->xadvance * s;
        }
    }
}

}  // namespace render
