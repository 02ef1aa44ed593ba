#pragma once
// Object paths, as scene files write references and the simulator addresses objects: names joined by "/",
// each name that of an ancestor (not only the parent) of the next. "MainMenu/Play" is any object named "Play"
// somewhere under an object named "MainMenu"; a single name is any object of that name.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"

namespace eng {

// Splits a path into its names; empty when the path is empty or holds an empty name ("a//b", "/a").
std::vector<std::string> SplitObjectPath(std::string_view path);
// Whether SplitObjectPath finds names in it.
bool IsObjectPath(std::string_view path);

// Every object the path matches, in creation order; only ones shown in the tree when `activeOnly`.
void MatchObjectPath(const Scene& scene, std::string_view path, bool activeOnly, std::vector<SceneObject*>& out);

}  // namespace eng
