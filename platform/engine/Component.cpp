/*
 * Keeps a component's enabled state in step with its owner and passes its timed calls and
 * sequences on to the engine. setEnabled and the engine's destroy step both go through
 * RefreshEnabledState, which fires the Enabled or Disabled hook on a real change. Timed calls are
 * asked for by method name, looked up in the component's type.
 */
#include "platform/engine/Object.h"

#include <stdexcept>

#include "platform/engine/TypeRegistry.h"

#include "platform/engine/Engine.h"

namespace eng {

int Component::NewKindId() {
    static int next = 0;
    return next++;
}

// The answer is cached per type, so test must depend on the type alone: -1 means not asked yet, 0
// no, 1 yes. Kind 5 on an empty list grows it to six entries.
bool Component::IsKind(int kind, bool (*test)(const Component&)) const {
    if (!type_) return test(*this);
    auto& kinds = type_->kinds;
    const auto at = static_cast<std::size_t>(kind);
    if (at >= kinds.size()) kinds.resize(at + 1, -1);
    if (kinds[at] < 0) kinds[at] = test(*this) ? 1 : 0;
    return kinds[at] == 1;
}

void Component::Log(std::string_view line) const { engine().WriteLog(line); }

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    RefreshEnabledState();
}

void Component::RefreshEnabledState() {
    const bool want = enabled_ && awoken_ && owner_->live_ && owner_->shownInTree_ && !owner_->destroyed_;
    if (want == enabledState_) return;
    // Stored before the hooks run, so a hook that switches the component again compares against
    // the new state.
    enabledState_ = want;
    // A component not yet begun stays undue until RunStarts begins it.
    due_ = want && started_;
    if (want) {
        engine().ComponentBecameActive(*this);
        Enabled();
    } else {
        Disabled();
    }
}

static const MethodInfo& MethodOrThrow(const Component& c, std::string_view name) {
    const MethodInfo* m = c.type().FindMethod(name);
    if (!m)
        throw std::runtime_error("component " + c.type().name + " on \"" + c.object().Path() +
                                 "\" has no schedulable method \"" + std::string(name) + "\"");
    return *m;
}

void Component::CallLater(std::string_view method, float delay) {
    engine().Schedule(*this, MethodOrThrow(*this, method), delay, 0.f, false);
}

void Component::CallEvery(std::string_view method, float delay, float interval) {
    engine().Schedule(*this, MethodOrThrow(*this, method), delay, interval, true);
}

void Component::CancelCalls(std::string_view method) {
    // An unknown name is ignored here, while CallLater and CallEvery throw.
    if (const MethodInfo* m = type().FindMethod(method)) engine().CancelScheduled(*this, m);
}

void Component::CancelCalls() { engine().CancelScheduled(*this, nullptr); }

bool Component::HasCallPending(std::string_view method) const {
    const MethodInfo* m = type().FindMethod(method);
    return m && engine().IsScheduled(*this, *m);
}

void Component::RunSequence(Sequence r) { engine().StartSequence(*this, std::move(r)); }

void Component::StopSequences() { engine().StopSequencesOf(this, nullptr); }

}  // namespace eng
