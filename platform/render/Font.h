#pragma once
// Text from a TrueType font (DejaVu Sans by default) baked once into one single-channel atlas, and laid out
// into quads for a rectangle with the engine's alignments and optional word wrap.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Gui.h"

namespace render {

struct GlyphQuad {
    eng::Rect screen;  // pixels, origin top-left
    eng::Vec2 uv0, uv1;
};

class Font {
public:
    static constexpr int kAtlasWidth = 2048;
    static constexpr int kAtlasHeight = 1024;
    // Where the Debian package fonts-dejavu-core puts them.
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Bakes the atlas; on failure `error` names the file and what went wrong.
    bool Load(const std::string& regularPath, const std::string& boldPath, std::string& error);

    // Whether the last Load baked every face.
    bool loaded() const { return !faces_.empty(); }
    const std::vector<uint8_t>& atlas() const { return atlas_; }

    // Appends the glyph quads of `text` at `px` pixels, placed in `box`.
    void Layout(std::string_view text, float px, bool bold, const eng::Rect& box, eng::GuiStyle::Align align,
                bool wrap, std::vector<GlyphQuad>& out) const;
    float MeasureWidth(std::string_view text, float px, bool bold) const;
    float LineHeight(float px) const;

    struct Face;  // one baked size of one font

private:
    const Face& Pick(float px, bool bold) const;
    std::vector<uint8_t> atlas_;
    std::vector<Face> faces_;
};

// Decodes the next UTF-8 code point at `i` and advances it; malformed bytes read as U+FFFD.
uint32_t NextCodePoint(std::string_view s, std::size_t& i);

}  // namespace render
