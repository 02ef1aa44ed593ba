#include "rider/Register.h"

void RegisterRiderFlow() {}
