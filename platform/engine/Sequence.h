#pragma once
// Timed sequences: a member function returning Sequence that co_awaits Wait{s} or NextFrame{}.
// Started with Component::RunSequence, which runs it at once up to its first wait; the engine resumes it
// on game time and ends it when its object is deactivated or destroyed, or the scene unloads.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define CADENCE_KEEP_SEQUENCE_FRAMES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CADENCE_KEEP_SEQUENCE_FRAMES 0
#endif
#endif
#ifndef CADENCE_KEEP_SEQUENCE_FRAMES
#define CADENCE_KEEP_SEQUENCE_FRAMES 1
#endif

namespace eng {

class Component;

class Sequence {
public:
    // Ended frames are kept for the next sequence of their size; not in the sanitizer builds, which must see a
    // frame used after its end.
    static constexpr bool kFramesKept = CADENCE_KEEP_SEQUENCE_FRAMES;

    struct promise_type {
        double wakeTick = 0;    // resume once game time reaches this (scaled ticks)
        long wakeFrame = -1;    // or once this frame number is reached (NextFrame)
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        // Frames come from a kept list (Sequence.cpp), so a sequence started again and again allocates once.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    Handle Release() { return std::exchange(h_, {}); }

private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_{};
};

// Awaiting these needs the engine's clock; Sequence.cpp reads it from the running engine.
struct Wait {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace eng
