#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// True for an http or https address (the scheme in any case) with something after "//" and no blank or control
// character anywhere (C0, DEL, or C1 written in UTF-8): the only kind of link the game hands to the platform.
bool IsWebAddress(std::string_view url);

// Requests that the driver carries out after the frame.
struct Platform {
    bool quitRequested = false;
    bool keyboard = false;  // the player has a keyboard (a desktop), set by the driver; hints name keys then
    std::vector<std::string> openedLinks;  // web addresses only; the driver opens them
    void Quit() { quitRequested = true; }
    // Queues `url` for the driver if it is a web address; otherwise queues nothing and returns false.
    bool OpenLink(std::string url);
};

}  // namespace eng
