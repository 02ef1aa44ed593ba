/*
 * Defines the core registration function with an empty body; calling it registers nothing.
 */
#include "opponents/Register.h"

void RegisterOpponentsCore() {}
