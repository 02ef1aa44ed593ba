/*
 * Tests the count before raising it: 0, 1 and 2 keep the prompt hidden, 3 shows it, 6 again.
 */
#include "frontend/RateUs_Script.h"

#include "frontend/StoreLinks.h"
#include "platform/engine/Engine.h"

void RateUs_Script::Enabled() {
    eng::Show(gos_RateUs, counterRate != 0 && counterRate % 3 == 0);
    ++counterRate;
}

void RateUs_Script::RateMe() {
    eng::Hide(gos_RateUs);
    menu::OpenStoreLink(*this, menu::kGamePageLink);
}

void RateUs_Script::Later() { eng::Hide(gos_RateUs); }
