/*
 * Begin sets the named clip's speed once; a missing player or clip is only logged.
 */
#include "rider/SlowAnim.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"

void SlowAnim::Begin() {
    auto* clip = animation ? (*animation)[anim] : nullptr;
    if (!clip) {
        Log("SlowAnim on \"" + object().Path() + "\": no clip \"" + anim + "\"");
        return;
    }
    clip->speed = Speed;
}
