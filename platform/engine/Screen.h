#pragma once

namespace eng {

// The device's screen as the driver reports it, and the sleep timeout the game asks of it.
struct Screen {
    int width = 1280;
    int height = 720;
    int sleepTimeout = -2;  // -2: system setting, -1: never sleep
    enum class Orientation { Landscape, Portrait } orientation = Orientation::Landscape;
};

}  // namespace eng
