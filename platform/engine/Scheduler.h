#pragma once
// Calls of components' named methods after a delay or at an interval, on ticks of scaled game time.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class Component;
struct MethodInfo;

class Scheduler {
public:
    void Add(Component& c, const MethodInfo& m, double dueTick, double intervalTicks, bool repeating);
    // The component's calls of `m`, or all of its calls when `m` is nullptr.
    void Cancel(const Component& c, const MethodInfo* m);
    bool Has(const Component& c, const MethodInfo& m) const;
    // Makes every call due by `now`, the earliest first and calls due together in the order they were made; a
    // repeating call without an interval comes again next frame. A call may cancel or add others as it runs.
    void RunDue(double now);
    void Clear() { calls_.clear(); }
    std::size_t size() const { return calls_.size(); }

private:
    struct Call {
        Component* target;
        const MethodInfo* method;
        double dueTick;
        double intervalTicks;
        bool repeating;
        uint64_t order;
    };
    std::vector<Call> calls_;
    std::vector<Call> due_;  // reused by RunDue
    uint64_t nextOrder_ = 0;
};

}  // namespace eng
