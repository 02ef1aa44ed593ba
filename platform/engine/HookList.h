#pragma once
// The components the engine calls for one per-frame hook (Tick, FixedTick, DrawGui), in the order they were
// registered, which is the order they are called in. Two or more neighbours of one type form a run, called
// through that type's own loop (HookList::LoopOf), where the hook is a direct call the compiler can inline: a
// field of a hundred coins costs one indirect call, not a hundred virtual ones. A component with no neighbour
// of its type is called in place, where a loop would cost more than the virtual call it saves.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Object.h"

namespace eng {

enum class Hook : uint8_t { Tick, FixedTick, DrawGui };

class HookList {
public:
    // Calls the hook on list[from, to) where due. The list is passed whole and read by index, since a hook
    // may attach components and so move it.
    using Loop = void (*)(const std::vector<Component*>& list, std::size_t from, std::size_t to);

    // The loop for components of class T exactly (a registered type makes only its own class).
    template <class T, Hook H>
    static void LoopOf(const std::vector<Component*>& list, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            Component* c = list[i];
            if (!Due(*c)) continue;
            T& t = static_cast<T&>(*c);
            if constexpr (H == Hook::Tick) t.T::Tick();
            else if constexpr (H == Hook::FixedTick) t.T::FixedTick();
            else t.T::DrawGui();
        }
    }

    void Add(Component* c, Loop loop) {
        members_.push_back(c);
        loops_.push_back(loop);
        runEnds_.push_back(0);
        Join(members_.size() - 1);
    }
    // Calls hook H on every member there was when the pass began: those added during it wait for the next,
    // and one disabled or hidden during it is skipped from that moment.
    template <Hook H>
    void CallAll() const {
        const std::size_t n = members_.size();
        for (std::size_t i = 0; i < n;) {
            const std::size_t runEnd = runEnds_[i];
            if (runEnd > i + 1) {
                const std::size_t to = std::min(runEnd, n);
                loops_[i](members_, i, to);
                i = to;
                continue;
            }
            Component* c = members_[i];
            if (Due(*c)) {
                if constexpr (H == Hook::Tick) c->Tick();
                else if constexpr (H == Hook::FixedTick) c->FixedTick();
                else c->DrawGui();
            }
            ++i;
        }
    }
    // Keeps the order of those left; neighbours of one type that a removal brings together join one run.
    template <class Pred>
    void RemoveIf(Pred&& dead) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < members_.size(); ++i) {
            if (dead(members_[i])) continue;
            members_[kept] = members_[i];
            loops_[kept] = loops_[i];
            runEnds_[kept] = 0;
            Join(kept++);
        }
        members_.resize(kept);
        loops_.resize(kept);
        runEnds_.resize(kept);
    }
    void Clear() {
        members_.clear();
        loops_.clear();
        runEnds_.clear();
    }
    std::size_t size() const { return members_.size(); }

private:
    static bool Due(const Component& c) { return c.due_; }
    // Joins the member at `at`, the last so far, to the run of its type that ends just before it.
    void Join(std::size_t at) {
        if (at == 0 || loops_[at - 1] != loops_[at]) {
            lastRunStart_ = at;
            return;
        }
        runEnds_[lastRunStart_] = static_cast<uint32_t>(at + 1);
    }

    // Side by side, one entry per member: a pass reads the first and the last, a run's loop the first only.
    std::vector<Component*> members_;
    std::vector<Loop> loops_;          // of the member's type
    std::vector<uint32_t> runEnds_;    // at the first of a run of two or more: one past its last; else 0
    std::size_t lastRunStart_ = 0;
};

}  // namespace eng
