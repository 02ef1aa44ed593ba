#pragma once
#include "platform/ComponentKit.h"

// The control-scheme chooser: a panel with a tilt and a swipe button; the choice is saved at once.
class ControllSelection : public eng::Component {
public:
    eng::SceneObject* ControlPanel = nullptr;

    void ControlOpen();
    void tilt();
    void swap();
};
