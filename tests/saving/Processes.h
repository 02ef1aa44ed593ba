#pragma once
// Runs `cadence` as the player would, and gives a test filesystems that fail as real disks do. A test process
// that enters a user and a mount namespace of its own may mount a tiny tmpfs (a full disk) or a read-only bind
// mount (a read-only file or directory) without privileges; the kernel then refuses the writes whoever asks,
// root included, which file permissions would not do.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef CADENCE_BIN
#define CADENCE_BIN "cadence"
#endif

namespace saving_test {

inline bool WriteFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// Enters a user namespace (as its root, over the caller's own uid) and a private mount namespace. Must run
// while the process has one thread. Empty on success, else why not.
inline std::string EnterNamespaces() {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
    WriteFile("/proc/self/setgroups", "deny");
    if (!WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n")) return "cannot write uid_map";
    if (!WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n")) return "cannot write gid_map";
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("private mounts: ") + std::strerror(errno);
    return {};
}

// A tmpfs of `bytes` at `dir`: a disk that fills up.
inline std::string MountTinyDisk(const std::filesystem::path& dir, std::size_t bytes) {
    const std::string options = "size=" + std::to_string(bytes);
    if (::mount("cadence-test", dir.c_str(), "tmpfs", 0, options.c_str()) != 0)
        return std::string("mount tmpfs: ") + std::strerror(errno);
    return {};
}

// `path` (a file or a directory) made read-only in place.
inline std::string MountReadOnly(const std::filesystem::path& path) {
    if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return std::string("bind mount: ") + std::strerror(errno);
    if (::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return std::string("remount read-only: ") + std::strerror(errno);
    return {};
}

inline void Unmount(const std::filesystem::path& path) { ::umount2(path.c_str(), MNT_DETACH); }

// Fills the filesystem holding `dir` to the last byte.
inline void FillDisk(const std::filesystem::path& dir) {
    std::ofstream out(dir / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
    out.close();
    std::ofstream last(dir / "filler-tail", std::ios::binary);
    while (last.put('x') && last.flush()) {
    }
}

// A running `cadence`, its standard input given at the start and closed.
class Cadence {
public:
    // `wrapper`: a program and its arguments that run `cadence` in turn (env, unshare, ...).
    explicit Cadence(const std::vector<std::string>& args, const std::string& input = "",
                     const std::vector<std::string>& wrapper = {}) {
        int in[2], out[2], err[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            std::vector<std::string> words = wrapper;
            words.push_back(CADENCE_BIN);
            words.insert(words.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (auto& w : words) argv.push_back(w.data());
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        // The game reads its whole script before it prints anything, so this write never waits on us.
        [[maybe_unused]] const ssize_t written = input.empty() ? 0 : ::write(in[1], input.data(), input.size());
        ::close(in[1]);
        out_ = out[0];
        err_ = err[0];
    }
    ~Cadence() {
        if (pid_ > 0 && status_ < 0) Kill();
        if (out_ >= 0) ::close(out_);
        if (err_ >= 0) ::close(err_);
    }
    Cadence(const Cadence&) = delete;
    Cadence& operator=(const Cadence&) = delete;

    pid_t pid() const { return pid_; }

    // The next line of standard output, or false when the program closed it or `timeout` passed.
    bool ReadLine(std::string& line, std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (auto nl = outBuf_.find('\n'); nl != std::string::npos) {
                line = outBuf_.substr(0, nl);
                outBuf_.erase(0, nl + 1);
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(std::max<long>(0, left.count()))) <= 0) return false;
            char buf[4096];
            const ssize_t n = ::read(out_, buf, sizeof buf);
            if (n <= 0) return false;
            outBuf_.append(buf, static_cast<std::size_t>(n));
        }
    }

    // Waits for the end; returns the exit status (128 + signal for a killed one).
    int Wait() {
        Drain(out_, outBuf_);
        Drain(err_, err_text_);
        int st = 0;
        ::waitpid(pid_, &st, 0);
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        return status_;
    }
    void Kill() {
        ::kill(pid_, SIGKILL);
        int st = 0;
        ::waitpid(pid_, &st, 0);
        status_ = 128 + SIGKILL;
    }
    // Everything printed, once Wait returned.
    const std::string& out() const { return outBuf_; }
    const std::string& err() const { return err_text_; }

private:
    static void Drain(int& fd, std::string& into) {
        if (fd < 0) return;
        char buf[4096];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0) into.append(buf, static_cast<std::size_t>(n));
        ::close(fd);
        fd = -1;
    }

    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
    int status_ = -1;
    std::string outBuf_, err_text_;
};

struct Finished {
    int status;
    std::string out, err;
};

// Runs `cadence` to its end.
inline Finished RunCadence(const std::vector<std::string>& args, const std::string& input = "",
                           const std::vector<std::string>& wrapper = {}) {
    Cadence c(args, input, wrapper);
    const int status = c.Wait();
    return {status, c.out(), c.err()};
}

}  // namespace saving_test
