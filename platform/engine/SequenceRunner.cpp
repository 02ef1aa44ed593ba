/*
 * Owns the coroutine frames of started sequences and resumes them as their waits end. While one
 * runs, `current_` names its slot, which is how SuspendCurrent knows whose promise gets the wake
 * time. Finished or stopped slots are just marked dead and swept after RunDue's loop, so slot
 * indexes hold while sequences run.
 */
#include "platform/engine/SequenceRunner.h"

#include <algorithm>

#include "platform/engine/Object.h"

namespace eng {

void SequenceRunner::Start(Component& c, Sequence r) {
    // From here the frame belongs to the runner, which must destroy it.
    Sequence::Handle h = r.Release();
    if (!h) return;
    if (!c.object().shownInTree()) {  // as engines do: an inactive object runs no sequence
        h.destroy();
        return;
    }
    slots_.push_back({&c, h, false, false});
    Resume(slots_.size() - 1);
}

void SequenceRunner::Resume(std::size_t slot) {
    // Saved because a running sequence may start another, which nests a Resume inside this one.
    const long outer = current_;
    current_ = static_cast<long>(slot);
    slots_[slot].running = true;
    Sequence::Handle h = slots_[slot].handle;
    h.resume();
    // `slots_` may have grown during the resume; index again.
    slots_[slot].running = false;
    current_ = outer;
    if (h.done()) {
        auto error = h.promise().error;
        // Marked before the rethrow, so the slot is swept later even if the sequence failed.
        slots_[slot].dead = true;
        if (error) std::rethrow_exception(error);
    }
}

void SequenceRunner::SuspendCurrent(double wakeTick, long wakeFrame) {
    if (current_ < 0) return;
    auto& p = slots_[current_].handle.promise();
    p.wakeTick = wakeTick;
    p.wakeFrame = wakeFrame;
}

void SequenceRunner::Stop(const Component* c, const SceneObject* obj) {
    for (auto& s : slots_) {
        if (s.dead) continue;
        // The sequence may be the one running now, and destroying a coroutine that isn't suspended
        // is undefined.
        if ((c && s.owner == c) || (obj && &s.owner->object() == obj)) s.dead = true;
    }
}

void SequenceRunner::RunDue(double now, long frame) {
    const std::size_t n = slots_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (slots_[i].dead) continue;
        const auto& p = slots_[i].handle.promise();
        // A frame wait ignores `wakeTick`: with `wakeFrame` 11 it is not due in frame 10 but is in
        // 11.
        const bool due = p.wakeFrame >= 0 ? frame >= p.wakeFrame : p.wakeTick <= now;
        if (due) Resume(i);
    }
    // Sweep finished and stopped sequences (none is running here).
    std::erase_if(slots_, [](Slot& s) {
        if (!s.dead) return false;
        if (s.handle) s.handle.destroy();
        return true;
    });
}

void SequenceRunner::Clear() {
    for (auto& s : slots_)
        if (s.handle) s.handle.destroy();
    slots_.clear();
}

}  // namespace eng
