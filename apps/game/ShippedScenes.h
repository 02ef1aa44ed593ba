#pragma once
// The stamps (eng::SceneStamp) of the shipped scenes that passed the game's check when this program was built. A
// driver hands them to GameOptions::checkedScenes, so the game does not check the same bytes again at each start.
// The build makes their definition with cadence_scene_stamps, which it builds from this very code.
#include <cstdint>
#include <span>

#include "platform/scene/PackedScene.h"

namespace cadence {

std::span<const std::uint64_t> ShippedSceneStamps();

// The documents of those scenes as the build parsed them (the lists of each eng::JsonDoc), each with its stamp: a
// driver hands them to GameOptions::packedScenes, so a load parses none of them again and copies nothing.
std::span<const eng::PackedScene> ShippedSceneDocs();

}  // namespace cadence
