/*
 * Compares this object's x with the previous frame's and cross-fades another object's animation
 * between running and idling.
 */
#include "rider/CheckSpeed.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"

void CheckSpeed::Begin() {
    // Seeded here so that an object starting away from x = 0 does not count as moving on its first
    // frame.
    lastPos = transform().position().x;
    eng::SceneObject* cat = engine().FindTagged("Cat");
    CatPlayer = cat ? cat->Find<eng::Animation>() : nullptr;
    if (!CatPlayer) {
        Log("CheckSpeed on \"" + object().Path() + "\": no animation player on an object tagged \"Cat\"");
        return;
    }
    if (cat->name() == "Kitten")
        if (auto* run = (*CatPlayer)["A_run"]) run->speed = 0.5f;
}

void CheckSpeed::Tick() {
    curPos = transform().position().x;
    // Exact comparison: the smallest change in x counts, while movement along y or z does not.
    const bool moving = curPos != lastPos;
    if (CatPlayer) CatPlayer->CrossFade(moving ? "A_run" : "A_idle");
    Log(moving ? "moving" : "Not moving");
    lastPos = curPos;
    Log("Curent" + eng::LogFloat(curPos) + "  Last" + eng::LogFloat(lastPos));
}
