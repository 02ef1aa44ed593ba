#pragma once
#include <string>

#include "platform/ComponentKit.h"

// Sets one clip's playback speed when it starts.
class SlowAnim : public eng::Component {
public:
    eng::Animation* animation = nullptr;
    std::string anim;  // the clip's name
    float Speed = 1.f;

    void Begin() override;
};
