#pragma once
#include "platform/ComponentKit.h"

// A component without behaviour; scenes may carry it.
class VeltoRewardedVedio : public eng::Component {};
