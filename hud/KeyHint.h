#pragma once
#include <string>

#include "platform/engine/Engine.h"

// A hint that names the keys where the player has a keyboard: its object's text becomes `keyboardText`.
class KeyHint : public eng::Component {
public:
    std::string keyboardText;
    void Begin() override;
};
