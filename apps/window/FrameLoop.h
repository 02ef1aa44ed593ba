#pragma once
// The frame loop of every driver with a screen (the desktop window, the browser page): the game's logic on the
// fixed clock of 30 frames a second of game time, drawn at the display's rate between the last two logic
// frames, sounds played after each logic frame, presses that belong to the ad on show or to a button, and
// frame statistics. The driver brings the clock, the framebuffer and the events; the store commits at the end
// of each logic frame (the engine does it).
#include <functional>
#include <string>

#include "apps/window/InputMapper.h"
#include "platform/engine/Math.h"

namespace eng {
class Engine;
class Button;
}  // namespace eng
namespace cmd {
class Recorder;
}
namespace render {
class Renderer;
}
namespace audio {
class AudioOutput;
}

namespace window {

class FrameLoop {
public:
    // `now` is a steady clock in seconds; everything given must outlive the loop.
    FrameLoop(eng::Engine& engine, render::Renderer& renderer, audio::AudioOutput& sound, std::function<double()> now);

    InputMapper& input() { return input_; }
    eng::Engine& engine() { return engine_; }
    render::Renderer& renderer() { return renderer_; }
    audio::AudioOutput& sound() { return sound_; }

    // The primary pointer went down at `p` (framebuffer pixels): the ad on show takes it, else a button under it
    // looks pressed for a moment, and the game sees the press in its next logic frame.
    void Press(eng::Vec2 p);
    void Release() { input_.PointerReleased(); }
    // Tells `recorder` each logic frame's input and the player's ad choices (nullptr: none).
    void Record(cmd::Recorder* recorder) { recorder_ = recorder; }
    // Called with each link the game asks to open (only http and https reach here: the game checks them).
    void OnLink(std::function<void(const std::string&)> f) { onLink_ = std::move(f); }
    // Forget per-scene state; the driver calls it from the engine's scene-loaded hook.
    void OnSceneChanged();

    // Runs the logic frames that fell due since the last call, letting time go after a long stall.
    void RunDue();
    // Runs one logic frame now (an automation setting the pace). Runs nothing while an ad holds the game.
    void RunLogicFrame();
    // Draws into the current framebuffer. With `eachFrameAsIs` the last logic frame is drawn as it is instead of
    // between the last two (the automation's pictures).
    void Draw(int width, int height, bool eachFrameAsIs = false);
    // Call after the picture is shown.
    void CountFrame();
    // Stops or restarts the effects' animation clock (reference pictures).
    void Freeze(bool on);

    bool quitRequested() const;
    // "fps=F frames=N logic_ms=F scene_ms=F ui_ms=F draws=N triangles=N"
    std::string StatsLine() const;

private:
    bool PressOnAd(eng::Vec2 p);

    eng::Engine& engine_;
    render::Renderer& renderer_;
    audio::AudioOutput& sound_;
    std::function<double()> now_;
    std::function<void(const std::string&)> onLink_;
    cmd::Recorder* recorder_ = nullptr;
    InputMapper input_;
    const eng::Button* pressed_ = nullptr;
    double pressedUntil_ = 0.0;
    double adShownAt_ = -1.0;
    bool frozen_ = false;
    double frozenAt_ = 0.0;
    double last_ = -1.0, acc_ = 0.0, lastDraw_ = -1.0;
    // Statistics over the last second.
    double statsSince_ = -1.0;
    int statsFrames_ = 0, logicFrames_ = 0;
    double logicMsSum_ = 0.0, sceneMsSum_ = 0.0, uiMsSum_ = 0.0;
    double fps_ = 0.0, logicMs_ = 0.0, sceneMs_ = 0.0, uiMs_ = 0.0;
    long totalFrames_ = 0;
};

}  // namespace window
