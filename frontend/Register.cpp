#include "frontend/Register.h"

void RegisterFrontendComponents() {
    RegisterFrontendMenu();
    RegisterFrontendFlow();
}
