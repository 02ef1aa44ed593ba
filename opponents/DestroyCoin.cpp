#include "opponents/DestroyCoin.h"

void DestroyCoin::Start() { engine().Destroy(gameObject(), 1.f); }
