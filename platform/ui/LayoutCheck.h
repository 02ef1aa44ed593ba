#pragma once
// A check of a screen's layout as the player sees it: every shown button, text and icon must lie on the screen,
// clear of what is drawn over the UI (banner strips, GUI labels), and clear of every other UI element drawn over
// it. One that a press-taking picture drawn later covers whole is behind a screen or pop-up, not covered.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace eng {

// Something drawn over the UI, in screen pixels: a banner strip, a GUI label, a loading bar.
struct LayoutOverlay {
    std::string name;
    Rect rect;
};

struct LayoutFault {
    std::string object;   // the path of the button or text
    std::string problem;  // what covers it, or that it leaves the screen
    std::string Text() const { return object + ": " + problem; }
};

// The faults of the scene's UI at the engine's current screen size.
std::vector<LayoutFault> CheckLayout(Engine& engine, const std::vector<LayoutOverlay>& overlays);

}  // namespace eng
