#include "opponents/Register.h"

void RegisterOpponentsComponents() {
    RegisterOpponentsCore();
    RegisterOpponentsFlow();
}
