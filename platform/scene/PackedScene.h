#pragma once
// Kept apart from SceneLoader.h so that the build's file of packed scenes compiles with no more than JsonDoc.h.
#include <cstdint>

#include "platform/engine/JsonDoc.h"

namespace eng {

// A scene file parsed ahead of time (by the build): the lists of the document of the bytes with that stamp, in
// arrays that last as long as the program, so loading the scene reads them where they stand.
struct PackedScene {
    uint64_t stamp;
    JsonDoc::Lists doc;
};

}  // namespace eng
