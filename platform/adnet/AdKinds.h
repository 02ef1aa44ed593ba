#pragma once
// The networks, the kinds of ad and the outcomes the ad clients and their sandbox speak of, with their settings
// names.
#include <optional>
#include <string_view>

namespace eng {

enum class AdNetwork { Velto, Chartboost, AdColony, AppLovin, AudienceNetwork };
enum class AdKind { Interstitial, Rewarded, Banner };
// none: loads fail. ad: loads fill. For Velto also: not-showable (the placement is ready but its content is not an
// ad that can be shown) and empty (ready, but it has no content).
enum class AdFill { None, Ad, NotShowable, Empty };
// How the player ended the ad on show. For an interstitial anything but a failure is a close.
enum class AdOutcome { Closed, Finished, Skipped, Failed };

// Settings names: "velto", "chartboost", "adcolony", "applovin", "audience"; "interstitial", "rewarded", "banner";
// "none", "ad", "not-showable", "empty".
std::string_view AdNetworkName(AdNetwork n);
std::string_view AdKindName(AdKind k);
std::string_view AdFillName(AdFill f);
std::optional<AdNetwork> ParseAdNetwork(std::string_view name);
std::optional<AdKind> ParseAdKind(std::string_view name);
std::optional<AdFill> ParseAdFill(std::string_view name);

}  // namespace eng
