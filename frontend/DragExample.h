#pragma once
#include "platform/ComponentKit.h"

// Placed on some menu objects by the scenes; it has no behaviour.
class DragExample : public eng::Component {};
