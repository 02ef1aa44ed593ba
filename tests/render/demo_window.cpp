// The window over the stand-in game: `render_demo_window [window options]`.
#include "tests/render/DemoGame.h"

int main(int argc, char** argv) { return window::RunWindowWith(argc, argv, demo::MakeDemoGame); }
