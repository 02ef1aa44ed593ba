#include "opponents/IntroEndAtGo.h"

#include "opponents/ActiveObjects.h"
#include "race/Start_timer.h"

void IntroEndAtGo::Tick() {
    if (!Start_timer::padle_anim) return;
    ActiveObjects::activewait = true;
    // Its work is done for this race; it costs nothing from here on.
    setEnabled(false);
}
