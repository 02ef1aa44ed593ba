#pragma once
// The timed sequences of the running scene: each resumed when its wait is over (game time) or on the next frame,
// and ended when its object is hidden or destroyed or the scene unloads.
#include <cstddef>
#include <vector>

#include "platform/engine/Sequence.h"

namespace eng {

class Component;
class SceneObject;

class SequenceRunner {
public:
    SequenceRunner() = default;
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;
    ~SequenceRunner() { Clear(); }

    // Runs the sequence at once up to its first wait; an object not shown in the tree runs none.
    void Start(Component& c, Sequence r);
    // The sequence running now waits until game time reaches `wakeTick`, or frame `wakeFrame` if that is >= 0.
    void SuspendCurrent(double wakeTick, long wakeFrame);
    // Ends the sequences of the component `c`, or of every component of `obj` (either may be nullptr).
    void Stop(const Component* c, const SceneObject* obj);
    // Resumes the sequences due at `now` (ticks) or in `frame`; those started meanwhile wait for the next call.
    void RunDue(double now, long frame);
    void Clear();
    std::size_t size() const { return slots_.size(); }

private:
    struct Slot {
        Component* owner;
        Sequence::Handle handle;
        bool running;
        bool dead;
    };
    void Resume(std::size_t slot);

    std::vector<Slot> slots_;
    long current_ = -1;
};

}  // namespace eng
