/*
 * Starts a window program as a child process with its standard input and output joined to two
 * pipes, and trades lines of text with it. The constructor spawns the child and reads until a line
 * that begins with "ready"; after that Ask writes one command and takes one line back, and
 * ReadLine fetches further lines of the same reply. Bytes that arrive past a line's end stay in
 * buffer_, so a reply must be read to its end before the next Ask. Wait closes the child's input
 * to end it, and the destructor calls Wait too.
 */
#include "tests/render/WindowDriver.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

extern char** environ;

namespace render_check {

namespace {

// The pointers borrow the strings in `args`, which must outlive the result; the null at the end is
// what the spawn calls need to find the end of the list.
std::vector<char*> Argv(const std::vector<std::string>& args) {
    std::vector<char*> v;
    for (const auto& a : args) v.push_back(const_cast<char*>(a.c_str()));
    v.push_back(nullptr);
    return v;
}

}  // namespace

int RunProgram(const std::vector<std::string>& args) {
    auto argv = Argv(args);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

WindowDriver::WindowDriver(const std::string& program, const std::vector<std::string>& args) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    // Without this the child would hold the writing end of its own input and not see it end when
    // Wait closes toChild_.
    posix_spawn_file_actions_addclose(&fa, in[1]);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    std::vector<std::string> all{program, "--automation", "-"};
    all.insert(all.end(), args.begin(), args.end());
    auto argv = Argv(all);
    const int rc = posix_spawn(&pid_, program.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(in[0]);
    // The parent must drop its copy of the writing end, or read() in ReadLine would not report the
    // end of the output when the child exits.
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
    if (rc != 0) {
        pid_ = -1;
        return;
    }
    for (;;) {
        const std::string line = ReadLine(120.0);
        if (line.empty()) return;
        if (line.rfind("ready", 0) == 0) {
            ready_ = true;
            return;
        }
    }
}

WindowDriver::~WindowDriver() {
    if (pid_ > 0) {
        Wait();
    }
    if (fromChild_ >= 0) close(fromChild_);
}

std::string WindowDriver::ReadLine(double timeoutSeconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        const auto nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0 || fromChild_ < 0) return "";
        pollfd p{fromChild_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return "";
        char buf[4096];
        const ssize_t n = read(fromChild_, buf, sizeof buf);
        if (n <= 0) return "";
        buffer_.append(buf, static_cast<std::size_t>(n));
    }
}

std::string WindowDriver::Ask(const std::string& command, double timeoutSeconds) {
    const std::string line = command + "\n";
    if (toChild_ < 0 || write(toChild_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return "";
    return ReadLine(timeoutSeconds);
}

bool WindowDriver::XClick(int x, int y) {
    return RunProgram({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"}) == 0;
}

int WindowDriver::Wait() {
    if (toChild_ >= 0) {
        close(toChild_);
        toChild_ = -1;
    }
    if (pid_ <= 0) return -1;
    int status = 0;
    // 300 tries a tenth of a second apart give the child about 30 seconds to leave by itself
    // before it is killed.
    for (int i = 0; i < 300; ++i) {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        usleep(100000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return -1;
}

}  // namespace render_check
