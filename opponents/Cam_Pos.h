#pragma once
#include "platform/ComponentKit.h"

// Plays its object's sound 3 s in; 15 s in, puts an extra camera at depth 0 for 2 s, then at -1.
class Cam_Pos : public eng::Component {
public:
    eng::Camera* Initialcamera = nullptr;

    void Begin() override;
    void CameraDepth();

private:
    eng::Sequence audioPlaying();
    eng::Sequence CameraDepths();
    void SetDepth(float depth);
};
