#pragma once
// Writes what a player does as a script of the command language, so that `cadence sim --script FILE` plays the
// same session again and ends where it ended: the start first (seed, screen, saved keys, ad fill), then each
// press, click, tap, key, tilt and ad choice on the frame it came, and last what the session came to (the scene
// and every saved key) as expectations. It sees only the engine's input, so any driver can feed it.
//
//   cmd::Recorder rec([&](const std::string& text) { file << text << std::flush; });
//   rec.Begin(engine, ads, seed);          // before the first scene loads
//   rec.BeforeFrame(engine);               // after the frame's input is set, before engine.Frame()
//   rec.AdEnded(cmd::AdChoice::Close, ads);  // when the player ends an ad (no frame runs behind one)
//   rec.Finish(engine);
//   written + rec.EndingNow(engine);       // a whole script mid-session (a download), the recording going on
//
// Two things the player does on one frame replay on consecutive frames (a line runs one frame); shifted() counts
// them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/commands/Host.h"

namespace eng {
class Engine;
class AdSandbox;
}  // namespace eng

namespace cmd {

class Recorder {
public:
    using Sink = std::function<void(const std::string& text)>;  // whole lines, each ending in "\n"
    explicit Recorder(Sink sink) : sink_(std::move(sink)) {}

    // `note`: a comment for the reader, e.g. the settings the session ran with.
    void Begin(eng::Engine& engine, const eng::AdSandbox& ads, uint64_t seed, const std::string& note = "");
    void BeforeFrame(eng::Engine& engine);
    // After the sandbox acted on the player's choice.
    void AdEnded(AdChoice choice, const eng::AdSandbox& ads);
    void Finish(eng::Engine& engine);
    // What Finish would write now, the recording going on: the script so far plus this makes a whole one.
    std::string EndingNow(eng::Engine& engine) const;

    int shifted() const { return shifted_; }
    long frames() const { return frame_; }

private:
    struct Press {
        std::string path;  // the button's object; empty: a press that reaches no button
        long frame = 0;
    };
    struct Ending {
        std::string scene;
        std::vector<std::string> keys;  // "KEY VALUE"
    };
    // A line that runs one frame in the replay, and a line that runs none.
    void Event(const std::string& line);
    void Setting(const std::string& line);
    // Counts an input of this frame, before its line is known.
    void BeginEvent();
    void Out(const std::string& line);
    void Write(const std::string& line);
    void FlushIdle();
    // The held press goes up on frame `upFrame` (`released`: and the player let go; else it is held to the end).
    void Resolve(long upFrame, bool released);
    Ending EndingOf(eng::Engine& engine) const;
    void WriteEnding(const Ending& end, const char* comment);

    Sink sink_;
    eng::Engine* engine_ = nullptr;
    bool quit_ = false;
    long frame_ = 0;       // logic frames the player's game ran
    long idle_ = 0;        // frames not yet written
    int owed_ = 0;         // frames an `ad` line runs in the replay that the game here ran with no input
    int shifted_ = 0;
    int eventsThisFrame_ = 0;
    std::optional<Press> press_;
    std::vector<std::string> behindPress_;  // lines after a press whose length is not known yet
    std::optional<std::string> last_;       // the latest line, held back until the next (see Finish)
    long lastEventFrame_ = -1;
    std::optional<Ending> beforeLastEvent_;
    bool held_ = false;
    float tilt_ = 0.f;
    int width_ = 0, height_ = 0;
};

}  // namespace cmd
