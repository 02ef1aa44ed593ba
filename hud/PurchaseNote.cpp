/*
 * Rebuilds the note from its template each time the pop-up is enabled, using the index the
 * matching shop shares.
 */
#include "hud/PurchaseNote.h"

#include <algorithm>

#include "game_state/SharedState.h"
#include "platform/store/Store.h"

void PurchaseNote::Enabled() {
    if (!note) return;
    const int index = kind == "rider" ? PlayerSelection_ScriptState::BIKEIndex : BikeSelectionScriptState::BycycleIndex;
    if (index < 0 || static_cast<std::size_t>(index) >= names.size() || static_cast<std::size_t>(index) >= prices.size())
        return;
    const int price = prices[static_cast<std::size_t>(index)];
    const int balance = engine().store().GetInt("TotalCoins");
    // {short} stops at 0: a price of 500 gives 200 with 300 coins and 0 with 800.
    const std::pair<const char*, std::string> fills[] = {
        {"{name}", names[static_cast<std::size_t>(index)]},
        {"{price}", std::to_string(price)},
        {"{balance}", std::to_string(balance)},
        {"{short}", std::to_string(std::max(price - balance, 0))},
    };
    std::string out = format;
    // The search resumes after the inserted value, so a value that contains its own placeholder
    // cannot loop for ever.
    for (const auto& [word, value] : fills)
        for (std::size_t at = out.find(word); at != std::string::npos; at = out.find(word, at + value.size()))
            out.replace(at, std::char_traits<char>::length(word), value);
    note->text = out;
}
