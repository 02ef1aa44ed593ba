/*
 * Refuses the hit whatever the point or camera passed in.
 */
#include "frontend/GraphicIgnoreRaycast.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Ui.h"

bool GraphicIgnoreRaycast::AcceptsHitAt(eng::Vec2, eng::Camera*) { return false; }
