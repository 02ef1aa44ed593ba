/*
 * Keeps the coin label in step with the saved balance and turns button names into menu actions.
 * Begin prepares the saved key and the screen, then Tick refreshes the label and quits once Escape
 * is released. Play goes through SchedulePlay, which has PlayButton called by name later, and that
 * swaps the menu for the shop.
 */
#include "frontend/MainMenu_Script.h"

#include "frontend/ButtonTable.h"
#include "frontend/StoreLinks.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"

namespace {
constexpr int kNeverSleep = -1;
}

void MainMenu_Script::Begin() {
    eng::Store& store = engine().store();
    // Written back unchanged so the key exists: the rewarded-video payout pays only into an existing key.
    const int coins = store.GetInt("TotalCoins");
    store.SetInt("TotalCoins", coins);
    engine().screen().sleepTimeout = kNeverSleep;
    ShowBalance(coins);
}

void MainMenu_Script::Tick() {
    // Read again every frame, so a balance changed by other code appears without a notification.
    ShowBalance(engine().store().GetInt("TotalCoins"));
    if (engine().input().keyReleased(eng::Key::Escape)) engine().platform().Quit();
}

void MainMenu_Script::BtnController(std::string btnName) {
    using Self = MainMenu_Script;
    // The table lives inside this member function because its rows point at private methods.
    static constexpr menu::ButtonRow<Self> kButtons[] = {
        {"Play", &Self::SchedulePlay},
        {"Back", &Self::ReloadScene},
        {"Rate", &Self::OpenGamePage},
        {"More", &Self::OpenDeveloperPage},
    };
    menu::RunButton<Self>(*this, kButtons, btnName);
}

void MainMenu_Script::PlayButton() {
    eng::Show(Bi_CycleSelection);
    eng::Hide(Menu);
    eng::Hide(&object());
    eng::Show(selectionbikes);
}

// Deferred to the next pass of scheduled calls rather than run during the press.
void MainMenu_Script::SchedulePlay() { CallLater("PlayButton", 0.f); }

// Going back reloads the running scene by its build index.
void MainMenu_Script::ReloadScene() { engine().LoadScene(engine().scene().buildIndex()); }

void MainMenu_Script::OpenGamePage() { menu::OpenStoreLink(*this, menu::kGamePageLink); }

void MainMenu_Script::OpenDeveloperPage() { menu::OpenStoreLink(*this, menu::kDeveloperPageLink); }

void MainMenu_Script::ShowBalance(int coins) {
    if (CoinsText) CoinsText->text = std::to_string(coins);
}
