#pragma once
#include <vector>

#include "platform/ComponentKit.h"

// The race intro's camera cuts: three intro cameras in turn, then the main race camera (5 s in all).
class Switch_Cam : public eng::Component {
public:
    std::vector<eng::SceneObject*> Cams;  // the intro cameras in showing order; three are used
    eng::SceneObject* cameraMain = nullptr;

    void Enabled() override;

private:
    eng::Sequence CamPos();
};
