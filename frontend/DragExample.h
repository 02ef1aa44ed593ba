#pragma once
#include "platform/engine/Engine.h"

// Placed on some menu objects by the scenes; it has no behaviour.
class DragExample : public eng::Component {};
