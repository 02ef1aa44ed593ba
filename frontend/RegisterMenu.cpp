/*
 * Defines a registration function that adds nothing to the registry.
 */
#include "frontend/Register.h"

void RegisterFrontendMenu() {}
