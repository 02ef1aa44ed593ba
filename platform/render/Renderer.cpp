/*
 * Runs a frame as two timed passes, the 3D scene and then the 2D canvas with the UI and the
 * overlay on it, and can save the result as a PNG with statistics. Init must succeed before Draw,
 * since it loads the font and sets up the canvas and the scene. Screenshot reads back whatever the
 * current framebuffer holds, so it belongs after a Draw of the same size.
 */
#include "platform/render/Renderer.h"

#include <stb_image_write.h>

#include <chrono>
#include <unordered_map>
#include <vector>

namespace render {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

bool Renderer::LoadFont(std::string& error, const std::string& fontPath, const std::string& boldFontPath) {
    return font_.Load(fontPath, boldFontPath, error);
}

bool Renderer::Init(std::string& error, const std::string& fontPath, const std::string& boldFontPath) {
    // The font has to be there before canvas_.Init, which takes it; one loaded earlier is kept and
    // the paths are then ignored.
    if (!font_.loaded() && !LoadFont(error, fontPath, boldFontPath)) return false;
    try {
        canvas_.Init(font_);
        scene_.Init();
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

void Renderer::Draw(eng::Engine& engine, int width, int height, const FrameInputs& in) {
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    scene_.SetBlend(in.blend);
    scene_.Draw(engine, width, height, in.dt, in.seconds);
    const auto t1 = Clock::now();
    canvas_.Begin(width, height);
    ui_.Paint(engine, in.pointer, canvas_, in.seconds);
    overlay_.Paint(engine, in.overlay, canvas_);
    canvas_.End();
    const auto t2 = Clock::now();
    // These are times on the calling thread; GL may carry out the commands later, so GPU work need
    // not show up here.
    timings_.sceneMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
    timings_.uiMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
}

PictureStats MeasurePicture(const uint8_t* rgba, int width, int height) {
    PictureStats s;
    s.width = width;
    s.height = height;
    std::unordered_map<uint32_t, std::size_t> counts;
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < n; ++i) {
        const uint8_t* p = rgba + i * 4;
        // Alpha is left out, so pixels that differ only in it count as one colour.
        const uint32_t key = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
        auto it = counts.find(key);
        // Known colours go on counting after the table reaches 4096 entries; new ones are then
        // dropped, which bounds the memory a noisy picture takes.
        if (it != counts.end()) ++it->second;
        else if (counts.size() < 4096) counts.emplace(key, 1);
    }
    std::size_t top = 0;
    for (auto& [k, c] : counts) top = std::max(top, c);
    s.distinctColours = counts.size();
    // Three red pixels and a blue one give 0.75. An empty picture counts as wholly one colour,
    // which also avoids dividing by zero.
    s.dominantShare = n ? static_cast<float>(top) / static_cast<float>(n) : 1.f;
    return s;
}

bool Renderer::Screenshot(const std::string& path, int width, int height, PictureStats& stats, std::string& error) const {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // Rows must be packed without padding to fit the buffer; at an alignment of 8, a 3-pixel row
    // would take 16 bytes instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows start at the bottom; a PNG's at the top.
    std::vector<uint8_t> flipped(pixels.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.data() + static_cast<std::size_t>(height - 1 - y) * row, row,
                    flipped.data() + static_cast<std::size_t>(y) * row);
    // Makes the PNG opaque whatever alpha blending left in the framebuffer.
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    // Measured before writing, so stats is filled in even if the file can't be written.
    stats = MeasurePicture(flipped.data(), width, height);
    if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace render
