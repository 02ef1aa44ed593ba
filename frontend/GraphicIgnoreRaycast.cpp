#include "frontend/GraphicIgnoreRaycast.h"

bool GraphicIgnoreRaycast::AcceptsHitAt(eng::Vec2, eng::Camera*) { return false; }
