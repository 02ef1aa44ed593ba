#pragma once
#include <string_view>

#include "platform/engine/Object.h"

namespace menu {

// Names of the store links under "links" in the game's settings.
inline constexpr std::string_view kGamePageLink = "game";
inline constexpr std::string_view kDeveloperPageLink = "developer";

// True for an http or https address with something after the scheme and no blanks or control characters:
// the only kind of address the platform is ever asked to open.
bool IsWebAddress(std::string_view url);

// Opens settings["links"][link] through the platform. A missing link or one that is not a web address is
// refused with a log line naming the asking component's object.
void OpenStoreLink(const eng::Component& from, std::string_view link);

}  // namespace menu
