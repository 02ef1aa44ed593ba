/*
 * Queues rectangles, triangles, glyphs and glyph rims as vertices on the CPU, then uploads and
 * draws them together when the frame ends. Init has to come first; after that a frame is Begin,
 * drawing calls, End. A drawing call starts a piece, which picks the run its vertices join, then
 * pushes corners and ties them into triangles. Text and rims share one remembered layout, and a
 * rim not met before is baked and uploaded while it is being queued, ahead of the draw that reads
 * it.
 */
#include "platform/render/Canvas2D.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace render {

namespace {

// Positions arrive in pixels with y growing downwards, so y is flipped for clip space: on an 800
// by 600 screen (200, 0) becomes (-0.5, 1), on the top edge. Init repeats the attribute locations
// by number, so both change together.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec3 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec3 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// What the vertex shader hands both fragment shaders.
#define CANVAS_FRAGMENT_HEAD                                                                                    \
    "#version 300 es\nprecision highp float;\n"                                                               \
    "in vec2 vUv;\nin vec4 vColor;\nin vec2 vLocal;\nin vec3 vShape;\nuniform sampler2D uAtlas;\nout vec4 fragColor;\n"

// Rounded corners come from the distance to a rounded box, with a one-pixel soft edge.
const char* kShapesFragment = CANVAS_FRAGMENT_HEAD R"(
void main() {
    float a = 1.0;
    if (vShape.z > 0.0) {
        vec2 q = abs(vLocal) - vShape.xy + vShape.z;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
        a = clamp(0.5 - d, 0.0, 1.0);
    }
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

const char* kTextFragment = CANVAS_FRAGMENT_HEAD R"(
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
}
)";

// A rim comes baked for kRimOpacity (RimOf); another opacity scales it.
const char* kRimFragment = CANVAS_FRAGMENT_HEAD R"(
void main() {
    fragColor = vec4(vColor.rgb, min(texture(uAtlas, vUv).r * vColor.a * RIM_SCALE, 1.0));
}
)";

#undef CANVAS_FRAGMENT_HEAD

// Clamps first, as a float outside the byte's range has no defined conversion; adding 0.5 rounds
// to nearest, so 0.5 gives 128 and 1 gives 255.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// The atlas read as the GPU reads it with linear filtering and clamped edges, at texel coordinates (x, y).
float Bilinear(const std::vector<uint8_t>& atlas, float x, float y) {
    // Texel centres lie at half coordinates: at x = 10.5 the fraction is 0 and texel 10 counts
    // alone, at x = 11 texels 10 and 11 count half each.
    const float tx = x - 0.5f, ty = y - 0.5f;
    const float fx0 = std::floor(tx), fy0 = std::floor(ty);
    const float fx = tx - fx0, fy = ty - fy0;
    const auto at = [&](float cx, float cy) {
        const int ix = std::clamp(static_cast<int>(cx), 0, Font::kAtlasWidth - 1);
        const int iy = std::clamp(static_cast<int>(cy), 0, Font::kAtlasHeight - 1);
        return static_cast<float>(atlas[static_cast<std::size_t>(iy) * Font::kAtlasWidth + static_cast<std::size_t>(ix)]);
    };
    const float top = at(fx0, fy0) + (at(fx0 + 1.f, fy0) - at(fx0, fy0)) * fx;
    const float bottom = at(fx0, fy0 + 1.f) + (at(fx0 + 1.f, fy0 + 1.f) - at(fx0, fy0 + 1.f)) * fx;
    return (top + (bottom - top) * fy) / 255.f;
}

// Round every glyph's quad, grown by `grow` pixels all round.
ScreenBox Bounds(const std::vector<GlyphQuad>& glyphs, float grow) {
    // Starts inside out so that the first glyph sets all four sides. Without glyphs it would stay
    // so, which is why both callers test for an empty list first.
    ScreenBox b{1e30f, 1e30f, -1e30f, -1e30f};
    for (const GlyphQuad& g : glyphs) {
        b.x0 = std::min(b.x0, g.screen.x - grow);
        b.y0 = std::min(b.y0, g.screen.y - grow);
        b.x1 = std::max(b.x1, g.screen.x + g.screen.width + grow);
        b.y1 = std::max(b.y1, g.screen.y + g.screen.height + grow);
    }
    return b;
}

}  // namespace

// Needs the GL context still current. Names are 0 until Init makes them, so a canvas never set up
// makes no GL calls.
Canvas2D::~Canvas2D() {
    for (GLuint p : programs_)
        if (p) glDeleteProgram(p);
    if (texture_) glDeleteTextures(1, &texture_);
    if (rimTexture_) glDeleteTextures(1, &rimTexture_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Keeps a pointer to the font, which has to outlive the canvas: later layouts and rim bakes read
// it. The font's atlas is uploaded just once, here.
void Canvas2D::Init(const Font& font) {
    font_ = &font;
    laidOut_.valid = false;
    const char* fragments[kKinds] = {kShapesFragment, kTextFragment, kRimFragment};
    const char* names[kKinds] = {"2D shapes", "2D text", "2D rim"};
    // Undoes the opacity baked into the rim texels: 1 / 0.85 is written as 1.176471, so a colour
    // of alpha 0.85 multiplies them by about 1.
    const std::string rimScale = "#define RIM_SCALE " + std::to_string(1.f / kRimOpacity) + "\n";
    for (int k = 0; k < kKinds; ++k) {
        // The rim's scale goes after the first line, which names the version.
        std::string fragment = fragments[k];
        if (k == Rim) fragment.insert(fragment.find('\n') + 1, rimScale);
        programs_[k] = BuildProgram(kVertex, fragment.c_str(), names[k]);
        screenLocs_[k] = glGetUniformLocation(programs_[k], "uScreen");
        glUseProgram(programs_[k]);
        // Rims read their own atlas, on the second unit.
        if (const GLint atlas = glGetUniformLocation(programs_[k], "uAtlas"); atlas >= 0) glUniform1i(atlas, k == Rim ? 1 : 0);
    }
    rims_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    glGenTextures(1, &rimTexture_);
    glBindTexture(GL_TEXTURE_2D, rimTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Left unset: a rim reads only its own slot, whose margins it writes too.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kRimAtlasSize, kRimAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasWidth, Font::kAtlasHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.atlas().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array records the index buffer and the attribute layout, so both are set while it
    // is bound. It does not record GL_ARRAY_BUFFER, so Flush binds that again before uploading.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, rgba)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, lx)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, hx)));
    glBindVertexArray(0);
}

void Canvas2D::Begin(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    ClearRuns();
}

// Empties the pieces in use but keeps them and their capacity for the next frame. The loop comes
// before runs_.Clear(), since the size of runs_ tells how many are in use. Pushing needs a new
// StartPiece afterwards.
void Canvas2D::ClearRuns() {
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        runPieces_[i].vertices.clear();
        runPieces_[i].corners.clear();
    }
    runs_.Clear();
    current_ = nullptr;
}

void Canvas2D::StartPiece(Kind kind, ScreenBox box) {
    // runPieces_ may be longer than this frame's runs, and grows only when a run index reaches its
    // end. The pointer is taken after that growth, which can move the elements.
    const std::size_t run = runs_.Place(kind, box);
    if (run == runPieces_.size()) runPieces_.emplace_back();
    current_ = &runPieces_[run];
}

void Canvas2D::Push(float x, float y, float u, float v, eng::Vec4 c, float lx, float ly, float hx, float hy, float r) {
    current_->vertices.push_back(Vertex{x, y, u, v, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}, lx, ly, hx, hy, r});
}

void Canvas2D::CloseQuad() {
    // Counted within the run: its second quad has n = 4 and the corners 4, 5, 6 and 4, 6, 7. Flush
    // adds the run's place in the shared buffer.
    const auto n = static_cast<uint32_t>(current_->vertices.size() - 4);
    current_->corners.insert(current_->corners.end(), {n, n + 1, n + 2, n, n + 2, n + 3});
}

void Canvas2D::FillRect(const eng::Rect& r, eng::Vec4 c, float radius) {
    if (r.width <= 0.f || r.height <= 0.f || c.a <= 0.f) return;
    StartPiece(Shapes, {r.x, r.y, r.x + r.width, r.y + r.height});
    const float hx = r.width * 0.5f, hy = r.height * 0.5f;
    // A radius beyond half the shorter side would make the corner arcs overlap: a 100 by 20
    // rectangle asked for 30 gets 10. At 0 or less the shader skips the rounding.
    radius = std::min(radius, std::min(hx, hy));
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    // Each corner carries its offset from the centre, which the GPU interpolates for the pixels
    // between: with x = 10 and width 100, lx runs from -50 to 50. Half sizes and radius are equal
    // at all corners, so they stay constant.
    for (int i = 0; i < 4; ++i) Push(xs[i], ys[i], 0, 0, c, xs[i] - (x0 + hx), ys[i] - (y0 + hy), hx, hy, radius);
    CloseQuad();
}

void Canvas2D::FillTriangle(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec4 color) {
    const eng::Vec2 lo = glm::min(glm::min(a, b), c), hi = glm::max(glm::max(a, b), c);
    StartPiece(Shapes, {lo.x, lo.y, hi.x, hi.y});
    for (const eng::Vec2& p : {a, b, c}) Push(p.x, p.y, 0, 0, color, 0, 0, 0, 0, 0);
    const auto n = static_cast<uint32_t>(current_->vertices.size() - 3);
    current_->corners.insert(current_->corners.end(), {n, n + 1, n + 2});
}

void Canvas2D::LayOut(std::string_view text, float px, bool bold, const eng::Rect& box, eng::GuiStyle::Align align,
                      bool wrap) {
    LayoutInputs& l = laidOut_;
    if (l.valid && l.text == text && l.px == px && l.bold == bold && l.box.x == box.x && l.box.y == box.y &&
        l.box.width == box.width && l.box.height == box.height && l.align == align && l.wrap == wrap)
        return;
    glyphs_.clear();
    font_->Layout(text, px, bold, box, align, wrap, glyphs_);
    // Copied, since the view's characters may be gone or changed by the next call that compares
    // against them.
    l.text.assign(text);
    l.px = px;
    l.bold = bold;
    l.box = box;
    l.align = align;
    l.wrap = wrap;
    l.valid = true;
}

std::size_t Canvas2D::DrawText(std::string_view text, float px, bool bold, const eng::Rect& box,
                               eng::GuiStyle::Align align, bool wrap, eng::Vec4 color) {
    LayOut(text, px, bold, box, align, wrap);
    if (!glyphs_.empty()) StartPiece(Text, Bounds(glyphs_, 0.f));
    for (const GlyphQuad& g : glyphs_) {
        const float x0 = g.screen.x, y0 = g.screen.y, x1 = x0 + g.screen.width, y1 = y0 + g.screen.height;
        const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
        const float us[4] = {g.uv0.x, g.uv1.x, g.uv1.x, g.uv0.x}, vs[4] = {g.uv0.y, g.uv0.y, g.uv1.y, g.uv1.y};
        for (int i = 0; i < 4; ++i) Push(xs[i], ys[i], us[i], vs[i], color, 0, 0, 0, 0, 0);
        CloseQuad();
    }
    return glyphs_.size();
}

// The rim of one glyph at an offset of (offsetX, offsetY) atlas texels: for each texel round the glyph, the eight
// shifted copies of the glyph's own texels (nothing outside them is its) put together as eight draws of one colour
// of kRimOpacity blended over one another would be, alpha 1 - (1 - a1)(1 - a2)...; worked out the first time.
const Canvas2D::RimSlot& Canvas2D::RimOf(const GlyphQuad& g, float offsetX, float offsetY) {
    const int gx = static_cast<int>(std::lround(g.uv0.x * Font::kAtlasWidth));
    const int gy = static_cast<int>(std::lround(g.uv0.y * Font::kAtlasHeight));
    const int gw = static_cast<int>(std::lround(g.uv1.x * Font::kAtlasWidth)) - gx;
    const int gh = static_cast<int>(std::lround(g.uv1.y * Font::kAtlasHeight)) - gy;
    // Offsets to a quarter texel: the rims of one label size share their bakes.
    const auto qx = static_cast<uint64_t>(std::lround(offsetX * 4.f)), qy = static_cast<uint64_t>(std::lround(offsetY * 4.f));
    // Four fields of 16 bits: the glyph's corner in the font atlas, then the offsets in quarter
    // texels. A field of 65536 or more would spill into its neighbour. An offset of 1.3 rounds to
    // 5 quarters and shares the bake for 1.25.
    const uint64_t key = (static_cast<uint64_t>(gx) << 48) | (static_cast<uint64_t>(gy) << 32) | (qx << 16) | qy;
    if (auto found = rims_.find(key); found != rims_.end()) return found->second;

    const float ox = static_cast<float>(qx) / 4.f, oy = static_cast<float>(qy) / 4.f;
    RimSlot slot;
    // The offset rounded up, and one texel more for filtering. With ox = 1.25 the margin is 3, so
    // a glyph 10 texels wide takes a slot of 16.
    slot.marginX = static_cast<int>(std::ceil(ox)) + 1;
    slot.marginY = static_cast<int>(std::ceil(oy)) + 1;
    slot.width = std::min(gw + 2 * slot.marginX, kRimAtlasSize);
    slot.height = std::min(gh + 2 * slot.marginY, kRimAtlasSize);
    // Slots fill shelves from left to right, and a new shelf starts below the tallest slot of the
    // last. At shelfX_ = 1016 a slot of 16 would end at 1032, past 1024, so it opens the next
    // shelf.
    if (shelfX_ + slot.width > kRimAtlasSize) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_;
        shelfHeight_ = 0;
    }
    if (shelfY_ + slot.height > kRimAtlasSize) {
        // Full (a great many sizes): start again; rims already queued this frame may show a wrong glyph once.
        rims_.clear();
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    slot.x = shelfX_;
    slot.y = shelfY_;
    shelfX_ += slot.width;
    shelfHeight_ = std::max(shelfHeight_, slot.height);

    const std::vector<uint8_t>& atlas = font_->atlas();
    const float dx = ox * 0.7f, dy = oy * 0.7f;
    const float taps[8][2] = {{ox, 0}, {-ox, 0}, {0, oy}, {0, -oy}, {dx, dy}, {-dx, -dy}, {dx, -dy}, {-dx, dy}};
    const auto w = static_cast<float>(gw), h = static_cast<float>(gh);
    rimTexels_.assign(static_cast<std::size_t>(slot.width) * static_cast<std::size_t>(slot.height), 0);
    for (int j = 0; j < slot.height; ++j)
        for (int i = 0; i < slot.width; ++i) {
            const float px = static_cast<float>(i - slot.marginX) + 0.5f, py = static_cast<float>(j - slot.marginY) + 0.5f;
            float clear = 1.f;
            for (const auto& t : taps) {
                const float x = px + t[0], y = py + t[1];
                // Taps outside the glyph are skipped, because the atlas may hold another glyph
                // there, which would show up in the rim.
                if (x < 0.f || x > w || y < 0.f || y > h) continue;
                // The share of background still showing. One tap on full coverage leaves 0.15,
                // stored as alpha 217; two leave 0.0225, stored as 249.
                clear *= 1.f - kRimOpacity * Bilinear(atlas, static_cast<float>(gx) + x, static_cast<float>(gy) + y);
            }
            rimTexels_[static_cast<std::size_t>(j) * static_cast<std::size_t>(slot.width) + static_cast<std::size_t>(i)] =
                Byte(1.f - clear);
        }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, rimTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, slot.x, slot.y, slot.width, slot.height, GL_RED, GL_UNSIGNED_BYTE, rimTexels_.data());
    glActiveTexture(GL_TEXTURE0);
    // The reference survives the adding of other rims, as unordered_map does not move its
    // elements, but a full atlas clears the map. Use the slot before asking for the next one.
    return rims_[key] = slot;
}

void Canvas2D::DrawTextRim(std::string_view text, float px, bool bold, const eng::Rect& box,
                           eng::GuiStyle::Align align, bool wrap, eng::Vec4 color, float o) {
    // RimOf packs the offset into its key as an unsigned value, so a negative one must not get
    // that far.
    if (color.a <= 0.f || o <= 0.f) return;
    LayOut(text, px, bold, box, align, wrap);
    if (!glyphs_.empty()) StartPiece(Rim, Bounds(glyphs_, o));
    constexpr auto kSize = static_cast<float>(kRimAtlasSize);
    for (const GlyphQuad& g : glyphs_) {
        if (g.screen.width <= 0.f || g.screen.height <= 0.f) continue;
        // Atlas texels a screen pixel, and the offset in texels.
        const float kx = (g.uv1.x - g.uv0.x) * Font::kAtlasWidth / g.screen.width;
        const float ky = (g.uv1.y - g.uv0.y) * Font::kAtlasHeight / g.screen.height;
        const RimSlot& slot = RimOf(g, o * kx, o * ky);
        const float x0 = g.screen.x - o, y0 = g.screen.y - o, x1 = g.screen.x + g.screen.width + o,
                    y1 = g.screen.y + g.screen.height + o;
        // The quad's corners in the slot: the glyph's texels start `margin` in, and the quad reaches `o` beyond them.
        const float gw = (g.uv1.x - g.uv0.x) * Font::kAtlasWidth, gh = (g.uv1.y - g.uv0.y) * Font::kAtlasHeight;
        // The unrounded offset keeps the rim at the glyph's own scale. It differs from the baked
        // one by at most an eighth of a texel, which the spare margin texel absorbs. With a slot
        // at 0, a margin of 4 and an offset of 3 texels, u0 is 1 / 1024.
        const float u0 = (static_cast<float>(slot.x + slot.marginX) - o * kx) / kSize;
        const float u1 = (static_cast<float>(slot.x + slot.marginX) + gw + o * kx) / kSize;
        const float v0 = (static_cast<float>(slot.y + slot.marginY) - o * ky) / kSize;
        const float v1 = (static_cast<float>(slot.y + slot.marginY) + gh + o * ky) / kSize;
        const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
        const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
        for (int i = 0; i < 4; ++i) Push(xs[i], ys[i], us[i], vs[i], color, 0, 0, 0, 0, 0);
        CloseQuad();
    }
}

void Canvas2D::Flush() {
    vertices_.clear();
    indices_.clear();
    runs_.Settle();
    // By the runs drawn with one program each, in order; a run's pieces after those of the runs drawn in it.
    drawn_.clear();
    for (std::size_t g = 0; g < runs_.size(); ++g) {
        // A run drawn in another is passed over here and gathered by the inner loop when its host
        // comes up. That loop ends at g, so a host must not come before the runs it takes in.
        if (runs_.drawnIn(g) != g) continue;
        const std::size_t first = indices_.size();
        for (std::size_t i = 0; i <= g; ++i) {
            if (runs_.drawnIn(i) != g) continue;
            const auto base = static_cast<uint32_t>(vertices_.size());
            vertices_.insert(vertices_.end(), runPieces_[i].vertices.begin(), runPieces_[i].vertices.end());
            for (uint32_t c : runPieces_[i].corners) indices_.push_back(base + c);
        }
        // Can be 0: DrawTextRim starts its piece before it skips glyphs without area, so a run may
        // hold no triangles.
        const std::size_t count = indices_.size() - first;
        // Two of a kind that now follow each other are one draw.
        if (count > 0 && !drawn_.empty() && drawn_.back().first == runs_.kind(g)) drawn_.back().second += count;
        else if (count > 0) drawn_.push_back({runs_.kind(g), count});
    }
    if (indices_.empty()) {
        ClearRuns();
        return;
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, rimTexture_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)), indices_.data(),
                 GL_STREAM_DRAW);
    const auto w = static_cast<float>(width_), h = static_cast<float>(height_);
    std::size_t first = 0;
    for (const auto& [kind, count] : drawn_) {
        glUseProgram(programs_[kind]);
        glUniform2f(screenLocs_[kind], w, h);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(first * sizeof(uint32_t)));
        // Counts indices, while glDrawElements takes bytes: after a first draw of 6 indices the
        // second starts at byte 24.
        first += count;
    }
    glBindVertexArray(0);
    ClearRuns();
}

// Pieces cover one another by draw order, so depth testing is off. It stays off afterwards, as
// does culling, and 3D drawing that follows has to enable them again. Viewport and framebuffer are
// used as they stand.
void Canvas2D::End() {
    // Screen-space quads come in either winding: no culling here.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Flush();
    glDisable(GL_BLEND);
}

}  // namespace render
