#include "frontend/RateUs_Script.h"

#include "frontend/MenuObjects.h"
#include "frontend/StoreLinks.h"

void RateUs_Script::OnEnable() {
    menu::Show(gos_RateUs, counterRate != 0 && counterRate % 3 == 0);
    ++counterRate;
}

void RateUs_Script::RateMe() {
    menu::Hide(gos_RateUs);
    menu::OpenStoreLink(*this, menu::kGamePageLink);
}

void RateUs_Script::Later() { menu::Hide(gos_RateUs); }
