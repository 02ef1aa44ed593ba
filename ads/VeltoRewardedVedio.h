#pragma once
#include "platform/engine/Engine.h"

// A component without behaviour; scenes may carry it.
class VeltoRewardedVedio : public eng::Component {};
