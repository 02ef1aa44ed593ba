#include "rider/Register.h"

void RegisterRiderCore() {}
