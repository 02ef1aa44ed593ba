#include "opponents/DestroyCoin.h"

#include "platform/engine/Engine.h"

// Begin only schedules the removal, so the object lives on for the second.
void DestroyCoin::Begin() { engine().Destroy(object(), 1.f); }
