#pragma once
// Runs a window program with `--automation -` and talks to it line by line, and clicks with xdotool as a
// player would: the pieces of the checks that play the game through its real window.
#include <sys/types.h>

#include <string>
#include <vector>

namespace render_check {

class WindowDriver {
public:
    // Starts `program` with `args` (after --automation -); waits for its "ready" line.
    WindowDriver(const std::string& program, const std::vector<std::string>& args);
    ~WindowDriver();
    bool ready() const { return ready_; }
    // Sends a command and returns its first reply line ("" on timeout or exit).
    std::string Ask(const std::string& command, double timeoutSeconds = 60.0);
    // Further lines of a reply (for `buttons`).
    std::string ReadLine(double timeoutSeconds);
    // Clicks at window pixels with xdotool; false if xdotool failed.
    static bool XClick(int x, int y);
    int Wait();  // closes its input and waits for it to exit; the exit code

private:
    pid_t pid_ = -1;
    int toChild_ = -1, fromChild_ = -1;
    std::string buffer_;
    bool ready_ = false;
};

// Runs a program (no shell) and waits; its exit code, -1 if it could not start.
int RunProgram(const std::vector<std::string>& argv);

}  // namespace render_check
