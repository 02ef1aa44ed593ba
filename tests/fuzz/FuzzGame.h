#pragma once
// What the scene and settings fuzzers share: the game's types registered once, and a game made ready from a
// scene and settings of the input's choosing, then played for a few frames with taps.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/scene/SceneLoader.h"

namespace fuzz {

// The shipped assets folder.
std::string AssetsDir();
// The shipped settings and the shipped scene `name`, read once.
const eng::Json& ShippedSettings();
const eng::SceneFile& ShippedScene(const std::string& name);

// Builds `scene` with `settings` the way the game does and plays `frames` frames, tapping now and then. A scene
// the game's rules refuse is not played. Exceptions the game reports (std::exception) end the run quietly: only
// what the sanitizers see, or an abort, is a finding.
void PlayScene(const eng::SceneFile& scene, const eng::Json& settings, int frames);

}  // namespace fuzz
