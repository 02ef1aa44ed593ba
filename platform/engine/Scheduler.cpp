/*
 * Holds delayed and repeating method calls and makes those that are due. The order number given by
 * Add breaks ties and also identifies an entry, so RunDue can work through a sorted copy and look
 * each call up again in the live list, which the called methods may change.
 */
#include "platform/engine/Scheduler.h"

#include <algorithm>

#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"

namespace eng {

void Scheduler::Add(Component& c, const MethodInfo& m, double dueTick, double intervalTicks, bool repeating) {
    calls_.push_back({&c, &m, dueTick, intervalTicks, repeating, nextOrder_++});
}

void Scheduler::Cancel(const Component& c, const MethodInfo* m) {
    std::erase_if(calls_, [&](const Call& s) { return s.target == &c && (!m || s.method == m); });
}

bool Scheduler::Has(const Component& c, const MethodInfo& m) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& s) { return s.target == &c && s.method == &m; });
}

void Scheduler::RunDue(double now) {
    due_.clear();
    for (const auto& s : calls_)
        if (s.dueTick <= now) due_.push_back(s);
    if (due_.empty()) return;
    std::sort(due_.begin(), due_.end(), [](const Call& a, const Call& b) {
        return a.dueTick != b.dueTick ? a.dueTick < b.dueTick : a.order < b.order;
    });
    for (const auto& due : due_) {
        // A call made earlier in this pass may have cancelled this one.
        auto it = std::find_if(calls_.begin(), calls_.end(), [&](const Call& s) { return s.order == due.order; });
        if (it == calls_.end()) continue;
        // Target and method are copied and the entry is updated before the call, because the
        // method may add or cancel calls and so invalidate `it`.
        Component* target = it->target;
        const MethodInfo* m = it->method;
        if (it->repeating) {
            // Counts from the due tick, not from `now`, so lateness doesn't add up: due at 100
            // with interval 30 and run at 105, it comes next at 130.
            it->dueTick += it->intervalTicks > 0 ? it->intervalTicks : Time::kFrameTicks;
        } else {
            calls_.erase(it);
        }
        if (target->object().destroyed()) continue;
        m->call(*target);
    }
}

}  // namespace eng
