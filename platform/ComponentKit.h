#pragma once
// What the header of a game component needs of the platform, and no more: the component base with objects and
// transforms, the values a component holds as settings, and the names of the classes it may point at. The
// component's .cpp includes what it calls (Engine.h, Ui.h, ...); its folder's Register.cpp includes what the
// registered fields' types need.
#include "platform/engine/Gui.h"
#include "platform/engine/MediaRefs.h"
#include "platform/engine/Object.h"

namespace eng {
class Engine;
class Store;
class Collider;
class Animation;
class Animator;
class Camera;
class Text;
class SplinePath;
class BikeController;
}  // namespace eng
