#include "opponents/DestroyCoin.h"

void DestroyCoin::Begin() { engine().Destroy(object(), 1.f); }
