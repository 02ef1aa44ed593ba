#pragma once
#include <string_view>

#include "platform/engine/Object.h"

namespace menu {

// Names of the store links under "links" in the game's settings.
inline constexpr std::string_view kGamePageLink = "game";
inline constexpr std::string_view kDeveloperPageLink = "developer";

// Opens settings["links"][link] through the platform. A missing link or one that is not a web address
// (eng::IsWebAddress) is refused with a log line naming the asking component's object.
void OpenStoreLink(const eng::Component& from, std::string_view link);

}  // namespace menu
