#pragma once
#include <string>
#include <utility>
#include <vector>

namespace eng {

// Requests that the driver carries out after the frame.
struct Platform {
    bool quitRequested = false;
    std::vector<std::string> openedLinks;  // checked by whoever requests; the driver opens them
    void Quit() { quitRequested = true; }
    void OpenLink(std::string url) { openedLinks.push_back(std::move(url)); }
};

}  // namespace eng
