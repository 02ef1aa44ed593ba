#include "platform/render/Canvas2D.h"

#include <algorithm>
#include <cstddef>

namespace render {

namespace {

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

// Rounded corners come from the distance to a rounded box, with a one-pixel soft edge.
const char* kFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec3 vShape;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    float a = texture(uAtlas, vUv).r;
    if (vShape.z > 0.0) {
        vec2 q = abs(vLocal) - vShape.xy + vShape.z;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
        a *= clamp(0.5 - d, 0.0, 1.0);
    }
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

Canvas2D::~Canvas2D() {
    if (program_) glDeleteProgram(program_);
    if (texture_) glDeleteTextures(1, &texture_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void Canvas2D::Init(const Font& font) {
    font_ = &font;
    program_ = BuildProgram(kVertex, kFragment, "2D");
    screenLoc_ = glGetUniformLocation(program_, "uScreen");
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uAtlas"), 0);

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
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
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
    vertices_.clear();
}

void Canvas2D::Push(float x, float y, float u, float v, eng::Vec4 c, float lx, float ly, float hx, float hy, float r) {
    vertices_.push_back(Vertex{x, y, u, v, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}, lx, ly, hx, hy, r});
}

void Canvas2D::FillRect(const eng::Rect& r, eng::Vec4 c, float radius) {
    if (r.width <= 0.f || r.height <= 0.f || c.a <= 0.f) return;
    const eng::Vec2 uv = font_->solidUv();
    const float hx = r.width * 0.5f, hy = r.height * 0.5f;
    radius = std::min(radius, std::min(hx, hy));
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    const float xs[6] = {x0, x1, x1, x0, x1, x0}, ys[6] = {y0, y0, y1, y0, y1, y1};
    for (int i = 0; i < 6; ++i)
        Push(xs[i], ys[i], uv.x, uv.y, c, xs[i] - (x0 + hx), ys[i] - (y0 + hy), hx, hy, radius);
}

void Canvas2D::FillTriangle(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec4 color) {
    const eng::Vec2 uv = font_->solidUv();
    for (const eng::Vec2& p : {a, b, c}) Push(p.x, p.y, uv.x, uv.y, color, 0, 0, 0, 0, 0);
}

std::size_t Canvas2D::DrawText(std::string_view text, float px, bool bold, const eng::Rect& box,
                               eng::GuiStyle::Align align, bool wrap, eng::Vec4 color) {
    glyphs_.clear();
    font_->Layout(text, px, bold, box, align, wrap, glyphs_);
    for (const GlyphQuad& g : glyphs_) {
        const float x0 = g.screen.x, y0 = g.screen.y, x1 = x0 + g.screen.width, y1 = y0 + g.screen.height;
        const float xs[6] = {x0, x1, x1, x0, x1, x0}, ys[6] = {y0, y0, y1, y0, y1, y1};
        const float us[6] = {g.uv0.x, g.uv1.x, g.uv1.x, g.uv0.x, g.uv1.x, g.uv0.x};
        const float vs[6] = {g.uv0.y, g.uv0.y, g.uv1.y, g.uv0.y, g.uv1.y, g.uv1.y};
        for (int i = 0; i < 6; ++i) Push(xs[i], ys[i], us[i], vs[i], color, 0, 0, 0, 0, 0);
    }
    return glyphs_.size();
}

void Canvas2D::Flush() {
    if (vertices_.empty()) return;
    glUseProgram(program_);
    glUniform2f(screenLoc_, static_cast<float>(width_), static_cast<float>(height_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    vertices_.clear();
}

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
