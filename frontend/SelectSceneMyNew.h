#pragma once
#include "platform/ComponentKit.h"

// Two buttons that pick one of the two race scenes and show the loading screen; the mode stays as it was.
class SelectSceneMyNew : public eng::Component {
public:
    eng::SceneObject* loading = nullptr;

    void Scen1();
    void Scen2();
};
