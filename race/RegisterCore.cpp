#include "race/Register.h"

void RegisterRaceCore() {}
