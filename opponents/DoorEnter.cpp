#include "opponents/DoorEnter.h"

void DoorEnter::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (auto* gate = engine().Find("Start_Gate")) engine().Destroy(*gate);
}
