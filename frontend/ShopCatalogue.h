#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace menu {

// The labels a shop shows for one catalogue entry, besides its price.
struct CatalogueEntry {
    std::string_view headingText;
    std::string_view infoText;
};

// Prefixes of the saved keys that mark an entry bought.
inline constexpr std::string_view kBikeKeyPrefix = "isCycle";
inline constexpr std::string_view kRiderKeyPrefix = "isBIKE";

// Price in coins by catalogue index, the same for bikes and riders. Entry 0 is free and has no price; index 4
// has a price but no labels.
inline constexpr int kPrices[] = {0, 1000, 3000, 5000, 10000};

inline std::optional<int> PriceOf(int index) {
    if (index < 1 || index >= static_cast<int>(std::size(kPrices))) return std::nullopt;
    return kPrices[index];
}

// The label of an entry's price: the free entry says so, the others show their price in coins.
inline std::string PriceLabel(int index) {
    const std::optional<int> price = PriceOf(index);
    return price ? "Price:" + std::to_string(*price) + "$ " : std::string("Price  :   Free ");
}

// The saved key that says an entry was bought: prefix, index in decimal, "Purchased".
inline std::string PurchaseKey(std::string_view prefix, int index) {
    return std::string(prefix) + std::to_string(index) + "Purchased";
}

inline const CatalogueEntry* EntryAt(std::span<const CatalogueEntry> catalogue, int index) {
    if (index < 0 || index >= static_cast<int>(catalogue.size())) return nullptr;
    return &catalogue[static_cast<std::size_t>(index)];
}

}  // namespace menu
