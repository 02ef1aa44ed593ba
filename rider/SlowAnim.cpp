#include "rider/SlowAnim.h"

void SlowAnim::Start() {
    auto* clip = animation ? (*animation)[anim] : nullptr;
    if (!clip) {
        DebugLog("SlowAnim on \"" + gameObject().Path() + "\": no clip \"" + anim + "\"");
        return;
    }
    clip->speed = Speed;
}
