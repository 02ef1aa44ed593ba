#pragma once
#include "platform/engine/Engine.h"

// A component without behaviour; scenes may carry it.
class AddCallEnable : public eng::Component {};
