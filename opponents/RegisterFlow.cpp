#include "opponents/Register.h"

void RegisterOpponentsFlow() {}
