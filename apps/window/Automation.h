#pragma once
// Drives the window from lines of the command language (`cadence sim --help` lists them), from a file or from
// standard input line by line, so a check can play the game through its real window, input mapping and
// renderer. Every line answers on standard output (flushed): "ok" (a click "ok X Y"), an answer, or
// "error MESSAGE". A file is checked whole before it runs (exit status 2 when malformed) and its first failure
// ends the run (exit status 1, "error line N: MESSAGE"); from standard input each line is answered and the run
// goes on. A driver whose frames run by themselves (the browser page) asks questions one at a time with Ask().
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "apps/commands/Session.h"
#include "platform/engine/Math.h"

namespace eng {
class Engine;
}  // namespace eng
namespace render {
class Renderer;
}
namespace audio {
class AudioOutput;
}

namespace window {

class InputMapper;

// What the automation reaches in the window.
struct AutomationHost {
    eng::Engine* engine = nullptr;
    InputMapper* input = nullptr;
    render::Renderer* renderer = nullptr;
    audio::AudioOutput* audio = nullptr;
    std::function<eng::Vec2(eng::Vec2)> toWindow;  // framebuffer pixels -> window pixels
    std::function<void(eng::Vec2)> press;          // the pointer goes down, as the mouse puts it down
    std::function<void()> release;                 // and goes up
    std::function<void()> runFrame;                // one logic frame, as the window's loop runs it
    std::function<std::string()> stats;
    std::function<void(bool)> freeze;
    std::function<int()> framebufferWidth, framebufferHeight;
};

// The window as the command language sees it.
class WindowHost : public cmd::Host {
public:
    explicit WindowHost(AutomationHost h) : h_(std::move(h)) {}
    eng::Engine& engine() override { return *h_.engine; }
    eng::AdSandbox& ads() override;
    void PointerDown(eng::Vec2 at) override { h_.press(at); }
    void PointerUp() override { h_.release(); }
    void Tap() override;
    void ReleaseKey(eng::Key key) override;
    void SetTilt(float x) override;
    bool RunFrame() override;
    bool Can(cmd::Needs needs) const override { return needs != cmd::Needs::Headless; }
    eng::Vec2 ToWindow(eng::Vec2 p) const override { return h_.toWindow(p); }
    std::optional<std::string> Drawn(const eng::SceneObject& o) override;
    std::vector<std::string> Buttons() override;
    std::optional<eng::Rect> AdPartRect(cmd::AdPart part) override;
    std::string Stats() override { return h_.stats(); }
    void Freeze(bool on) override { h_.freeze(on); }
    bool Screenshot(const std::string& path, std::string& reply, std::string& error) override;
    std::string Sounds() override;

private:
    AutomationHost h_;
};

class Automation {
public:
    // `source` is a file name or "-" for standard input (read on a thread so the window keeps drawing).
    Automation(const std::string& source, AutomationHost host);
    // Answers questions one at a time through Ask(), for a driver whose frames run by themselves.
    explicit Automation(AutomationHost host);
    ~Automation();

    // Runs one line at once and returns its reply (lines joined by "\n"). Only questions are answered (a query,
    // print, expect, keep): a line that needs frames or acts on the game answers "error ...".
    std::string Ask(const std::string& line);

    // Starts the lines that are ready; returns how many logic frames the current one wants now.
    int FramesWanted();
    // Around each logic frame the window runs.
    void BeforeLogicFrame() { session_.BeforeFrame(); }
    void AfterLogicFrame();
    // After a frame is drawn and before it is shown: screenshots.
    void AfterDraw();
    bool finished() const { return finished_; }
    int exitCode() const { return exitCode_; }

private:
    bool NextCommand(cmd::Command& c);
    void Deliver();
    void Reply(const std::string& line);

    WindowHost host_;
    cmd::Session session_;
    bool fromStdin_ = false;
    std::deque<cmd::Command> fileCommands_;
    // Filled by a detached reader thread, which may outlive this object while it waits for a line.
    struct StdinQueue {
        std::mutex mutex;
        std::deque<std::string> lines;
        bool ended = false;
    };
    std::shared_ptr<StdinQueue> stdin_;
    int lineNumber_ = 0;
    int currentLine_ = 0;
    bool finished_ = false;
    int exitCode_ = 0;
};

}  // namespace window
