#pragma once
#include <string_view>

#include "game_state/SharedState.h"

// The race mode chosen in the menu, compared whole and case-sensitively; no choice matches no mode.
inline bool IsRaceMode(std::string_view mode) {
    const auto& chosen = LevelSelection_ScriptState::modeSelection;
    return chosen.has_value() && *chosen == mode;
}
inline constexpr std::string_view kQuickRace = "QuickRace";
inline constexpr std::string_view kTournament = "Tournament";
