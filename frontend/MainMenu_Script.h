#pragma once
#include <string>

#include "platform/ComponentKit.h"

// The main menu: the coin balance, Play into the shops, Back, the two store links, and the back key quitting.
class MainMenu_Script : public eng::Component {
public:
    eng::SceneObject* Bi_CycleSelection = nullptr;  // shop screen opened by Play
    eng::SceneObject* Menu = nullptr;
    eng::SceneObject* selectionbikes = nullptr;
    eng::Text* CoinsText = nullptr;

    void Begin() override;
    void Tick() override;
    // The menu's buttons, each passing its own name.
    void BtnController(std::string btnName);
    void PlayButton();

private:
    void SchedulePlay();
    void ReloadScene();
    void OpenGamePage();
    void OpenDeveloperPage();
    void ShowBalance(int coins);
};
