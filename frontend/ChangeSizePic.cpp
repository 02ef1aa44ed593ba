/*
 * Holds two pictures at opposite scales and mirrors the state in two animator flags, exactly one
 * of them true.
 */
#include "frontend/ChangeSizePic.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"

namespace {
constexpr float kFullSize = 1.f;
constexpr float kReducedSize = 0.75f;

void SetScale(eng::SceneObject* o, float s) {
    if (o) o->transform.setLocalScale(eng::Vec3(s));
}
}  // namespace

void ChangeSizePic::Begin() { ShowState(true); }

void ChangeSizePic::Swaping() {
    // The value before the toggle is passed on: count starts false, so the first call shrinks
    // OrignalSize to 0.75 and the second restores it.
    const bool wasCount = count;
    count = !count;
    ShowState(wasCount);
}

void ChangeSizePic::ShowState(bool firstLarge) {
    if (anim_uNited) {
        anim_uNited->SetFlag("FirstAnim", firstLarge);
        anim_uNited->SetFlag("SecondAnim", !firstLarge);
    }
    SetScale(OrignalSize, firstLarge ? kFullSize : kReducedSize);
    SetScale(ReducedSize, firstLarge ? kReducedSize : kFullSize);
}
