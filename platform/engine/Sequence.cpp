#include "platform/engine/Sequence.h"

#include "platform/engine/Engine.h"

namespace eng {

void Wait::await_suspend(Sequence::Handle) const {
    Engine* e = Engine::Current();
    e->SuspendCurrentSequence(e->time().ticks() + Time::SecondsToTicks(seconds), -1);
}

void NextFrame::await_suspend(Sequence::Handle) const {
    Engine* e = Engine::Current();
    e->SuspendCurrentSequence(0, e->time().frameCount() + 1);
}

}  // namespace eng
