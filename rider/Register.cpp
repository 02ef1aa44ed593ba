#include "rider/Register.h"

void RegisterRiderComponents() {
    RegisterRiderCore();
    RegisterRiderFlow();
}
