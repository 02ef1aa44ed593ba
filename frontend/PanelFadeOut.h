#pragma once
#include "platform/ComponentKit.h"

// Shows its fade overlay when it starts.
class PanelFadeOut : public eng::Component {
public:
    eng::SceneObject* fade = nullptr;

    void Begin() override;
};
