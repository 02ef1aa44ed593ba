#pragma once
#include <span>
#include <string_view>

namespace menu {

// One row of a screen's button table: the button's own name and the handler it runs.
template <class Screen>
struct ButtonRow {
    std::string_view name;
    void (Screen::*action)();
};

// Runs the handler of the row whose name matches exactly; an unknown or empty name does nothing.
template <class Screen>
void RunButton(Screen& screen, std::span<const ButtonRow<Screen>> table, std::string_view name) {
    for (const auto& row : table)
        if (row.name == name) {
            (screen.*row.action)();
            return;
        }
}

}  // namespace menu
