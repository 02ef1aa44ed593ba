#pragma once
// One frame of the game on screen: the 3D scene, the retained UI, then the GUI labels, the ads and the loading
// bar. Needs a current OpenGL ES 3.0 context from Init() on; the window (or the web page) owns that context.
#include <memory>
#include <string>

#include "platform/render/Canvas2D.h"
#include "platform/render/Font.h"
#include "platform/render/OverlayPainter.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/UiPainter.h"

namespace render {

struct FrameInputs {
    PointerState pointer;
    OverlayState overlay;
    float dt = 0.f;       // real seconds since the last frame drawn (eases poses)
    float seconds = 0.f;  // time that effects animate by
    float blend = 1.f;    // how far the drawn frame is from the previous logic frame to the last one (0..1)
};

struct FrameTimings {
    double sceneMs = 0.0;  // CPU time spent issuing the 3D pass
    double uiMs = 0.0;     // CPU time of the 2D passes
};

// What a screenshot holds, so a check can tell a real picture from a blank one.
struct PictureStats {
    int width = 0, height = 0;
    std::size_t distinctColours = 0;  // counted up to 4096
    float dominantShare = 0.f;        // the most common colour's share of the pixels
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Bakes the font's atlas. Needs no GL context, so a host may run it on another thread while it makes one;
    // on failure `error` names the file.
    bool LoadFont(std::string& error, const std::string& fontPath = Font::kRegularPath,
                  const std::string& boldFontPath = Font::kBoldPath);
    // Builds the GL objects, loading the font first unless LoadFont did; on failure `error` says what is missing.
    bool Init(std::string& error, const std::string& fontPath = Font::kRegularPath,
              const std::string& boldFontPath = Font::kBoldPath);
    void Draw(eng::Engine& engine, int width, int height, const FrameInputs& in);
    // Call when the engine switched scenes.
    void OnSceneChanged() { scene_.OnSceneChanged(); }
    // Call just before each logic frame, for drawing between logic frames (FrameInputs::blend).
    void BeforeLogicFrame(const eng::Engine& engine) { scene_.BeforeLogicFrame(engine); }

    // Reads the framebuffer just drawn into a PNG; false (with `error`) if it cannot be written.
    bool Screenshot(const std::string& path, int width, int height, PictureStats& stats, std::string& error) const;

    const SceneStats& sceneStats() const { return scene_.stats(); }
    const FrameTimings& timings() const { return timings_; }
    const UiPainter& ui() const { return ui_; }
    const OverlayPainter& overlay() const { return overlay_; }

private:
    Font font_;
    Canvas2D canvas_;
    SceneRenderer scene_;
    UiPainter ui_;
    OverlayPainter overlay_;
    FrameTimings timings_;
};

// Counts what a picture of `width` x `height` RGBA pixels shows.
PictureStats MeasurePicture(const uint8_t* rgba, int width, int height);

}  // namespace render
