#include "rider/CheckSpeed.h"

void CheckSpeed::Start() {
    lastPos = transform().position().x;
    eng::GameObject* cat = engine().FindWithTag("Cat");
    CatPlayer = cat ? cat->GetComponent<eng::Animation>() : nullptr;
    if (!CatPlayer) {
        DebugLog("CheckSpeed on \"" + gameObject().Path() + "\": no animation player on an object tagged \"Cat\"");
        return;
    }
    if (cat->name() == "Kitten")
        if (auto* run = (*CatPlayer)["A_run"]) run->speed = 0.5f;
}

void CheckSpeed::Update() {
    curPos = transform().position().x;
    const bool moving = curPos != lastPos;
    if (CatPlayer) CatPlayer->CrossFade(moving ? "A_run" : "A_idle");
    DebugLog(moving ? "moving" : "Not moving");
    lastPos = curPos;
    DebugLog("Curent" + eng::LogFloat(curPos) + "  Last" + eng::LogFloat(lastPos));
}
