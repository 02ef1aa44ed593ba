#pragma once
// The ad networks' ids and keys live in the "ads" section of the game's settings, never in code or scenes' logs.
// A component takes a value from there for each id field its scene left empty.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"

// Fills `field` from the setting at `pointer` (a JSON pointer such as "/ads/velto/gameId") when it is empty.
// A missing or mistyped setting is logged by its name, never by its value.
void TakeIdSetting(const eng::Component& who, std::string& field, std::string_view pointer);
// Sets `field` from the setting at `pointer` when there is one.
void TakeFlagSetting(const eng::Component& who, bool& field, std::string_view pointer);

template <class C>
struct IdSetting {
    std::string C::*field;
    const char* pointer;
};

template <class C, std::size_t N>
void TakeIdSettings(C& c, const IdSetting<C> (&rows)[N]) {
    for (const auto& row : rows) TakeIdSetting(c, c.*row.field, row.pointer);
}

// The settings name of an AdColony zone ("interstitial", "rewarded"), so log lines can say which zone without
// carrying its id; "unlisted zone" for an id the settings do not name.
std::string AdColonyZoneName(const eng::Engine& engine, std::string_view zoneId);
