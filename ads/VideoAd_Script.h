#pragma once
#include "platform/ComponentKit.h"

// A component without behaviour; scenes may carry it.
class VideoAd_Script : public eng::Component {};
