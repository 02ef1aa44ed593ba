#pragma once
// Kept apart from SceneLoader.h so that the build's file of packed scenes compiles without the engine's headers.
#include <cstdint>
#include <string_view>

namespace eng {

// A scene file parsed ahead of time (by the build): the document of the bytes with that stamp, as JsonDoc::Pack
// gives it.
struct PackedScene {
    uint64_t stamp;
    std::string_view doc;
};

}  // namespace eng
