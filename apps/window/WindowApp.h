#pragma once
// The desktop window: the engine on its fixed logic clock (30 frames a second of game time), drawn at the
// display's rate, with mouse, keyboard and sound. The game it plays comes from a factory, so a check can run
// the same window over a scene of its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace eng {
class Engine;
}

namespace window {

struct WindowOptions {
    std::string dataDir;      // empty: the game's default
    bool dataDirGiven = false;
    bool noSave = false;      // read the saved keys, write none
    uint64_t seed = 1;
    std::string settings;     // empty: the game's default
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::string automation;   // a command file, "-" for standard input, empty for none
    std::string record;       // where to write the session as a script, empty for nowhere
};

// What the window plays: an engine ready for LoadScene(0).
class WindowGame {
public:
    virtual ~WindowGame() = default;
    virtual eng::Engine& engine() = 0;
    // Ends the game before the window goes; returns the status the run ends with (0: everything kept).
    virtual int Finish() { return 0; }
};
// Thrown by a factory whose game must not start, with the exit status to end on.
struct CannotStart : std::runtime_error {
    int status;
    CannotStart(const std::string& message, int s) : std::runtime_error(message), status(s) {}
};
// Makes the game; throws std::exception with a message for the player when it cannot start.
using GameFactory = std::function<std::unique_ptr<WindowGame>(const WindowOptions&)>;

// Parses the options and runs the window until the game quits or the window closes; returns the exit code.
int RunWindowWith(int argc, char** argv, const GameFactory& factory);

}  // namespace window
