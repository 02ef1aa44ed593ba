#pragma once
// The media a component holds as settings, by name: the sound output makes a clip in code, the renderer looks a
// material up.
#include <string>

namespace eng {

struct AudioClip {
    std::string name;
    bool empty() const { return name.empty(); }
};

struct Material {
    std::string name;
};

}  // namespace eng
