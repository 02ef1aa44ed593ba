#pragma once
#include "platform/ComponentKit.h"

// Removes a short-lived object (a score pop-up) one second after it starts.
class DestroyCoin : public eng::Component {
public:
    void Begin() override;
};
