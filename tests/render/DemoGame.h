#pragma once
// A small stand-in game built in code, for checking the window, renderer and sound without the game's scenes:
// "Menu" (main menu, a shop screen, a loading screen, a turning showcase) and "Race" (a closed track with
// verges and barriers, stands, trees, gate, banner, coins, a boost pad, the player and five opponents, a
// chase camera, a countdown drawn by the immediate GUI, a pedal bar and a race-won screen).
#include <memory>

#include "apps/window/WindowApp.h"

namespace demo {

std::unique_ptr<window::WindowGame> MakeDemoGame(const window::WindowOptions& options);

}  // namespace demo
