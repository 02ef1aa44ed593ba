#include "frontend/ChangeSizePic.h"

namespace {
constexpr float kFullSize = 1.f;
constexpr float kReducedSize = 0.75f;

void SetScale(eng::GameObject* o, float s) {
    if (o) o->transform.localScale = eng::Vec3(s);
}
}  // namespace

void ChangeSizePic::Start() { ShowState(true); }

void ChangeSizePic::Swaping() {
    const bool wasCount = count;
    count = !count;
    ShowState(wasCount);
}

void ChangeSizePic::ShowState(bool firstLarge) {
    if (anim_uNited) {
        anim_uNited->SetBool("FirstAnim", firstLarge);
        anim_uNited->SetBool("SecondAnim", !firstLarge);
    }
    SetScale(OrignalSize, firstLarge ? kFullSize : kReducedSize);
    SetScale(ReducedSize, firstLarge ? kReducedSize : kFullSize);
}
