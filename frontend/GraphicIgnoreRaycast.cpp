#include "frontend/GraphicIgnoreRaycast.h"

bool GraphicIgnoreRaycast::IsRaycastLocationValid(eng::Vec2, eng::Camera*) { return false; }
