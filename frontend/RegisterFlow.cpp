#include "frontend/Register.h"

void RegisterFrontendFlow() {}
