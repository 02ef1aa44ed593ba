/*
 * Translates the ad enums to their settings names and back, using one table per enum for both
 * directions.
 */
#include "platform/adnet/AdKinds.h"

#include <cstddef>

namespace eng {

namespace {

// Each table follows the declaration order of its enum, since the value is the index: AppLovin is
// 3 and so is "applovin". Reordering one side alone mislabels ads.
constexpr std::string_view kNetworkNames[] = {"velto", "chartboost", "adcolony", "applovin", "audience"};
constexpr std::string_view kKindNames[] = {"interstitial", "rewarded", "banner"};
constexpr std::string_view kFillNames[] = {"none", "ad", "not-showable", "empty"};

template <class E, std::size_t N>
std::optional<E> ParseName(const std::string_view (&names)[N], std::string_view name) {
    // The match is exact, including case: "rewarded" gives index 1, "Rewarded" gives nullopt.
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace

std::string_view AdNetworkName(AdNetwork n) { return kNetworkNames[static_cast<int>(n)]; }
std::string_view AdKindName(AdKind k) { return kKindNames[static_cast<int>(k)]; }
std::string_view AdFillName(AdFill f) { return kFillNames[static_cast<int>(f)]; }
std::optional<AdNetwork> ParseAdNetwork(std::string_view name) { return ParseName<AdNetwork>(kNetworkNames, name); }
std::optional<AdKind> ParseAdKind(std::string_view name) { return ParseName<AdKind>(kKindNames, name); }
std::optional<AdFill> ParseAdFill(std::string_view name) { return ParseName<AdFill>(kFillNames, name); }

}  // namespace eng
