#include "opponents/DoorEnter.h"

#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"

void DoorEnter::TriggerEntered(eng::Collider& other) {
    if (!other.object().HasTag("Player")) return;
    // On a later entry the gate may be gone, hence the null check.
    if (auto* gate = engine().Find("Start_Gate")) engine().Destroy(*gate);
}
