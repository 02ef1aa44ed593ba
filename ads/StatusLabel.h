#pragma once
// The rewarded-video links report to labels found by object name when they write; a scene without the label
// simply shows nothing.
#include <string_view>

namespace eng {
class Engine;
}

void SetStatusLabel(eng::Engine& engine, std::string_view objectName, std::string_view text);
