#pragma once
// Screen-space drawing in one vertex buffer and its indices a frame: solid and rounded rectangles, triangles, text
// from the font's atlas and rims round text, drawn as if in the order they came, with a few draw calls
// (PaintRuns.h). A glyph's rim is worked out once, the first time it is drawn at its offset, into an atlas of rims:
// drawn, it costs one texture read a pixel.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/Font.h"
#include "platform/render/Gl.h"
#include "platform/render/PaintRuns.h"

namespace render {

class Canvas2D {
public:
    Canvas2D() = default;
    ~Canvas2D();
    Canvas2D(const Canvas2D&) = delete;
    Canvas2D& operator=(const Canvas2D&) = delete;

    void Init(const Font& font);  // needs a current GL context
    void Begin(int width, int height);
    void End();

    void FillRect(const eng::Rect& r, eng::Vec4 color, float cornerRadius = 0.f);
    void FillTriangle(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec4 color);
    // Draws text in `box`; returns the number of glyphs drawn (0 for blank text).
    std::size_t DrawText(std::string_view text, float px, bool bold, const eng::Rect& box, eng::GuiStyle::Align align,
                         bool wrap, eng::Vec4 color);
    // A rim of `color` round the text DrawText would draw: what eight copies of it shifted `offset` pixels all
    // round (the diagonals by 0.7 of it) blended over one another would leave, in one pass. Exact for a colour of
    // kRimOpacity; another opacity scales that rim.
    static constexpr float kRimOpacity = 0.85f;
    void DrawTextRim(std::string_view text, float px, bool bold, const eng::Rect& box, eng::GuiStyle::Align align,
                     bool wrap, eng::Vec4 color, float offset);
    const Font& font() const { return *font_; }

private:
    struct Vertex {
        float x, y, u, v;
        uint8_t rgba[4];
        float lx, ly, hx, hy, radius;
    };
    // Each kind of primitive has a program that does only its own work per pixel (a software rasteriser runs
    // every branch of a shader); a run is the vertices, in the order they came, that one program draws.
    enum Kind { Shapes, Text, Rim, kKinds };
    // Where a glyph's rim lies in the rim atlas: its texel rect, the glyph's own texels starting `margin` in.
    struct RimSlot {
        int x = 0, y = 0, width = 0, height = 0, marginX = 0, marginY = 0;
    };
    static constexpr int kRimAtlasSize = 1024;
    // A run's vertices, and its triangles' corners counted from its first vertex.
    struct RunPieces {
        std::vector<Vertex> vertices;
        std::vector<uint32_t> corners;
    };
    const RimSlot& RimOf(const GlyphQuad& g, float offsetX, float offsetY);
    void Push(float x, float y, float u, float v, eng::Vec4 c, float lx, float ly, float hx, float hy, float radius);
    // The last four vertices pushed, at (x0, y0), (x1, y0), (x1, y1), (x0, y1), as two triangles: a quad's
    // corners are shaded once each.
    void CloseQuad();
    // Starts a piece of drawing: what is pushed next goes to the run PaintRuns finds for it.
    void StartPiece(Kind kind, ScreenBox box);
    // Lays the text out into glyphs_, unless the last text laid out had all the same inputs (an outlined label's
    // rim and its text come one after the other).
    void LayOut(std::string_view text, float px, bool bold, const eng::Rect& box, eng::GuiStyle::Align align, bool wrap);
    void ClearRuns();
    void Flush();

    const Font* font_ = nullptr;
    GLuint programs_[kKinds] = {}, texture_ = 0, rimTexture_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLint screenLocs_[kKinds] = {-1, -1, -1};
    PaintRuns runs_;
    std::vector<RunPieces> runPieces_;  // by run
    RunPieces* current_ = nullptr;
    std::vector<Vertex> vertices_;      // every run's, in order, as uploaded
    std::vector<uint32_t> indices_;
    std::vector<std::pair<int, std::size_t>> drawn_;  // the draws of the last Flush: kind, indices
    std::vector<GlyphQuad> glyphs_;
    struct LayoutInputs {
        std::string text;
        float px = 0.f;
        bool bold = false;
        eng::Rect box;
        eng::GuiStyle::Align align{};
        bool wrap = false;
        bool valid = false;
    } laidOut_;  // what glyphs_ holds
    std::unordered_map<uint64_t, RimSlot> rims_;  // by glyph and offset
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    std::vector<uint8_t> rimTexels_;
    int width_ = 1, height_ = 1;
};

}  // namespace render
