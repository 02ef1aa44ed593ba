#include "race/Register.h"

void RegisterRaceComponents() {
    RegisterRaceCore();
    RegisterRaceFlow();
}
