#pragma once
// Drives the window from commands (a file, or standard input line by line) so a check can play the game
// through its real window, input mapping and renderer. Every command answers with one line on standard output
// (flushed), except `buttons`, whose lines end with "end". Errors answer "error ..."; from a file, the first
// error ends the run with exit code 1.
//
//   frames N | wait S                      run N logic frames | round(S x 30) frames
//   until scene NAME [S]                   run frames until the scene is NAME (fail after S seconds, default 60)
//   until active PATH [S] | until drawn PATH [S]
//   click PATH                             press the pointer at the centre of the object's rectangle -> "ok X Y"
//   press X Y                              press at a point (framebuffer pixels) and run that frame
//   tap | tapping R                        one tap frame | tap R times a second of game time from now on
//   key escape|space|left|right|up|down    press and release a key, and run that frame
//   tilt X                                 device acceleration x is X g from now on
//   rect PATH                              "rect X Y W H": the object's rectangle in window pixels
//   buttons                                "button X Y W H INTERACTABLE PATH" for every button drawn, then "end"
//   drawn PATH                             "drawn glyphs=N filled=0|1 X Y W H", or "drawn none"
//   text PATH | scene | gui | sounds | ad  the UI text; the scene's name; the GUI labels drawn (joined by "|");
//                                          the clips started (joined by "|"); "none" or "NETWORK KIND"
//   ad close|finish|skip|click             act on the full-screen ad on show and run one frame
//   adrect close|skip|card                 "rect X Y W H" of that part of the ad on show (to click it)
//   screenshot FILE                        "screenshot FILE WxH colours=N dominant=F" of the next frame drawn
//   stats                                  "stats fps=F frames=N logic_ms=F scene_ms=F ui_ms=F draws=N triangles=N"
//   store KEY                              "store VALUE" of a saved key, or "store absent"
//   field PATH TYPE NAME                   "field VALUE": a component's field as JSON
//   acceleration                           "acceleration X Y Z": the device's acceleration the game reads, in g
//   warp N                                 run up to N logic frames per frame drawn (default 1)
//   freeze on|off                          stop or restart the effects' animation clock (for reference pictures)
//   quit                                   end the run (exit 0)
// PATH is an object name, or names joined by "/" where each is an ancestor of the next; active objects only.
#include <deque>
#include <functional>
#include <istream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Math.h"

namespace eng {
class Engine;
class SceneObject;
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
    std::function<void(eng::Vec2)> press;          // a pointer press and release, as the mouse gives it
    std::function<std::string()> stats;
    std::function<void(bool)> freeze;
    std::function<int()> framebufferWidth, framebufferHeight;
};

// Splits a command line into words; a word in double quotes may hold blanks. `#` starts a comment.
std::vector<std::string> SplitCommand(const std::string& line);

class Automation {
public:
    // `source` is a file name or "-" for standard input (read on a thread so the window keeps drawing).
    Automation(const std::string& source, AutomationHost host);
    // Answers questions one at a time through Ask(), for a driver whose frames run by themselves.
    explicit Automation(AutomationHost host);
    ~Automation();

    // Runs the commands that need no frames; returns how many logic frames the current command wants now.
    int FramesWanted();
    void AfterLogicFrame();
    // After a frame is drawn and before it is shown: screenshots.
    void AfterDraw();
    bool finished() const { return finished_; }
    int exitCode() const { return exitCode_; }
    int warp() const { return warp_; }
    // Runs one command at once and returns its reply (lines joined by "\n"). Only questions are answered: a
    // command that needs frames or acts on the game answers "error ...".
    std::string Ask(const std::string& line);

private:
    enum class Wait { None, Frames, UntilScene, UntilActive, UntilDrawn, Screenshot };
    bool NextLine(std::string& line);
    void Execute(const std::vector<std::string>& words);
    void Reply(const std::string& line);
    void Fail(const std::string& message);
    eng::SceneObject* FindOne(const std::string& path, std::string& error) const;
    bool UntilMet() const;
    void Tapping();

    AutomationHost host_;
    bool fromStdin_ = false;
    std::deque<std::string> fileLines_;
    // Filled by a detached reader thread, which may outlive this object while it waits for a line.
    struct StdinQueue {
        std::mutex mutex;
        std::deque<std::string> lines;
        bool ended = false;
    };
    std::shared_ptr<StdinQueue> stdin_;
    int lineNumber_ = 0;

    Wait wait_ = Wait::None;
    long framesLeft_ = 0;
    std::string untilArg_;
    std::string replyWhenDone_ = "ok";
    std::string screenshotPath_;
    float tapRate_ = 0.f, tapCredit_ = 0.f;
    int warp_ = 1;
    bool finished_ = false;
    int exitCode_ = 0;
    bool asking_ = false;
    std::string answer_;
};

}  // namespace window
