#include "opponents/IntroEndAtGo.h"

#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"

void IntroEndAtGo::Tick() {
    if (!Start_timerState::padle_anim) return;
    ActiveObjectsState::activewait = true;
    // Its work is done for this race; it costs nothing from here on.
    setEnabled(false);
}
