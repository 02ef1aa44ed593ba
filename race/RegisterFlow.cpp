#include "race/Register.h"

void RegisterRaceFlow() {}
