/*
 * Looks the stored race mode up in a small table once, at start, and writes its label; a mode
 * without a row leaves the text as it was.
 */
#include "frontend/showLevelName.h"

#include <string_view>

#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Ui.h"

namespace {
struct ModeLabel {
    std::string_view mode;
    std::string_view label;
};
constexpr ModeLabel kModeLabels[] = {
    {"QuickRace", "Quick Race"},
    {"Tournament", "Tournament"},
};
}  // namespace

void showLevelName::Begin() {
    const auto& mode = LevelSelection_ScriptState::modeSelection;
    // No mode chosen yet: the text stays as it is.
    if (!mode) return;
    for (const auto& row : kModeLabels) {
        if (*mode != row.mode) continue;
        if (auto* text = object().Find<eng::Text>()) text->text = row.label;
        else Log("showLevelName on \"" + object().Path() + "\": no Text on its object");
        return;
    }
}
