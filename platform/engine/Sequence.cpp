#include "platform/engine/Sequence.h"

#include <mutex>
#include <new>

#include "platform/engine/Engine.h"

namespace eng {

namespace {

// A race starts the same few sequences every few seconds (a crowd's cheer, a rider's animation); their frames go
// back to a list per size instead of the heap, so a race in steady state allocates nothing. The lists hold at most
// as many frames as were ever alive at once. The sanitizer builds skip them, so a frame used after its end is seen.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kSizes = 16;  // frames up to 1 KiB are kept

struct KeptFrame {
    KeptFrame* next;
};

struct KeptFrames {
    std::mutex lock;
    KeptFrame* heads[kSizes] = {};
};

KeptFrames& Kept() {
    static KeptFrames* kept = new KeptFrames;  // never destroyed: a frame may end after static destructors ran
    return *kept;
}

std::size_t SizeClass(std::size_t size) { return (size + kGrain - 1) / kGrain; }

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
    const std::size_t c = SizeClass(size);
    if (!Sequence::kFramesKept || c == 0 || c > kSizes) return ::operator new(size);
    KeptFrames& kept = Kept();
    {
        std::lock_guard hold(kept.lock);
        if (KeptFrame* frame = kept.heads[c - 1]) {
            kept.heads[c - 1] = frame->next;
            return frame;
        }
    }
    return ::operator new(c * kGrain);
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = SizeClass(size);
    if (!Sequence::kFramesKept || c == 0 || c > kSizes) {
        ::operator delete(frame);
        return;
    }
    KeptFrames& kept = Kept();
    std::lock_guard hold(kept.lock);
    auto* kept_frame = static_cast<KeptFrame*>(frame);
    kept_frame->next = kept.heads[c - 1];
    kept.heads[c - 1] = kept_frame;
}

void Wait::await_suspend(Sequence::Handle) const {
    Engine* e = Engine::Current();
    e->SuspendCurrentSequence(e->time().ticks() + Time::SecondsToTicks(seconds), -1);
}

void NextFrame::await_suspend(Sequence::Handle) const {
    Engine* e = Engine::Current();
    e->SuspendCurrentSequence(0, e->time().frameCount() + 1);
}

}  // namespace eng
