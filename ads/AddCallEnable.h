#pragma once
#include "platform/ComponentKit.h"

// A component without behaviour; scenes may carry it.
class AddCallEnable : public eng::Component {};
