#pragma once
// Timed sequences: a member function returning Routine that co_awaits WaitForSeconds{s} or NextFrame{}.
// Started with Component::StartCoroutine, which runs it at once up to its first wait; the engine resumes it
// on game time and ends it when its object is deactivated or destroyed, or the scene unloads.
#include <coroutine>
#include <exception>
#include <utility>

namespace eng {

class Component;

class Routine {
public:
    struct promise_type {
        double wakeTick = 0;    // resume once game time reaches this (scaled ticks)
        long wakeFrame = -1;    // or once this frame number is reached (NextFrame)
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(h_, {}); }

private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_{};
};

// Awaiting these needs the engine's clock; Routine.cpp reads it from the running engine.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace eng
