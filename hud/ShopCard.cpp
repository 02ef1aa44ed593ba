/*
 * Keeps a shop card in step with the model on show by working everything out again each frame.
 * Begin builds the purchase keys and saves the Buy button's colour; Tick then takes the shared
 * selection index, checks it against the lists, and sets the texts, badges, shortfall and button
 * tint from the price, the saved purchase and the coin balance.
 */
#include "hud/ShopCard.h"

#include <cstdio>

#include "game_state/SharedState.h"
#include "hud/Words.h"
#include "platform/store/Store.h"

namespace {
const eng::Vec4 kGreyed{0.42f, 0.42f, 0.45f, 1.f};

// The card text shows only while the shop's own label is missing or empty, so the two never
// overlap.
void StandIn(eng::Text* own, eng::Text* card, const std::string& value) {
    if (!card) return;
    const bool empty = !own || own->text.empty();
    card->object().SetShown(empty);
    if (empty) hud::SetText(card->text, value.c_str());
}
}  // namespace

void ShopCard::Begin() {
    const char* prefix = kind == "rider" ? "isBIKE" : "isCycle";
    // One key per price, by position: the third bike's is "isCycle2Purchased". Built once, so Tick
    // makes no key strings.
    for (std::size_t i = 0; i < prices.size(); ++i) keys_.push_back(prefix + std::to_string(i) + "Purchased");
    if (buyImage) buyColour_ = buyImage->color;
}

int ShopCard::Index() const {
    return kind == "rider" ? PlayerSelection_ScriptState::BIKEIndex : BikeSelectionScriptState::BycycleIndex;
}

// A price of 0 counts as owned without any saved purchase; an index outside the keys is not owned.
bool ShopCard::Owned(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= keys_.size()) return false;
    return prices[static_cast<std::size_t>(index)] == 0 || engine().store().GetInt(keys_[static_cast<std::size_t>(index)]) == 1;
}

void ShopCard::Tick() {
    const int index = Index();
    const bool known = index >= 0 && static_cast<std::size_t>(index) < names.size() &&
                       static_cast<std::size_t>(index) < speeds.size() && static_cast<std::size_t>(index) < prices.size();
    // The 0 only keeps the cast valid for an unknown index; each use of i is behind `known`.
    const auto i = static_cast<std::size_t>(known ? index : 0);
    const bool owned = known && Owned(index);
    char buf[48];
    if (known) {
        StandIn(heading, nameText, names[i]);
        StandIn(info, speedText, speeds[i]);
        if (prices[i] == 0) std::snprintf(buf, sizeof buf, "Free");
        else std::snprintf(buf, sizeof buf, "Price: %d coins", prices[i]);
        StandIn(price, priceText, buf);
    }
    eng::Show(ownedBadge, owned);
    eng::Show(selectedBadge, owned);
    const int balance = engine().store().GetInt("TotalCoins");
    // A balance equal to the price is enough. At 300 coins with 120 saved, the text asks for 180
    // more.
    const bool short_ = known && !owned && balance < prices[i];
    if (shortfallText) {
        if (short_) std::snprintf(buf, sizeof buf, "Need %d more coins", prices[i] - balance);
        else buf[0] = '\0';
        hud::SetText(shortfallText->text, buf);
    }
    if (buyImage) buyImage->color = short_ ? kGreyed : buyColour_;
}
