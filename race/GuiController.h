#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game_state/SharedState.h"
#include "platform/ComponentKit.h"

// The race flow controller: owns the race screens, switches them by the shared result flags, runs the swipe
// tutorial, and handles every button of the race screens (pause, restart, menu, moving on after a win).
class GuiController : public eng::Component, public GuiControllerState {
public:
    eng::SceneObject* Tilt = nullptr;  // on-screen objects of tilt control
    eng::SceneObject* Swap = nullptr;  // on-screen objects of swipe control
    eng::SceneObject* GamePlayPanel = nullptr;
    eng::SceneObject* PausePanel = nullptr;
    eng::SceneObject* GameOverPanel = nullptr;
    eng::SceneObject* MissionCompletePanel = nullptr;  // showing it pays the reward
    eng::SceneObject* loadingPanel = nullptr;
    eng::SceneObject* fad = nullptr;      // overlay hidden on resume
    eng::SceneObject* winText = nullptr;  // shown once the tournament is won
    eng::SceneObject* ObjectivePanel = nullptr;
    std::vector<eng::SceneObject*> GO_Gesture;  // swipe hints: 0 left, 1 right, 2 up
    eng::Text* missionBonusText = nullptr;
    eng::Text* timeBonusText = nullptr;
    eng::Text* totalScoreText = nullptr;
    eng::Text* gameOverReasonText = nullptr;
    // Kept for the level-message typing, which nothing in the game starts.
    float letterPause = 0.2f;
    std::vector<std::string> message;
    std::string currentWord;
    std::vector<eng::AudioClip> typingSound;

    void Begin() override;
    void Tick() override;

    void BtnController(std::string btnName);
    void GameManager();
    void MissionCompleteDialogueApear();
    void GestureRecognation();
    void startGesture();
    void DisableUp();

private:
    void PauseRace();
    void MarkPauseOpen();
    void ResumeRace();
    void RestartRace();
    void BackToMenu();
    void NextAfterWin();
    void MenuAfterWin();
    void LeaveFor(const std::string& scene);
    void ShowResultAd();
    void CallAds(std::string_view method);
    // The flags as the log shows them: one of eight lines, each made once, since this line is logged every frame.
    static std::string_view GestureFlags();
    bool PanelShown(std::string_view name) const;
    // The opponents still in the race; one left means the tournament's final.
    int OpponentsShown() const;

    bool addCall = true;  // the result's interstitial may still be shown
    bool isMissionCompleteApear = false;
    mutable std::vector<eng::SceneObject*> found_;  // reused by OpponentsShown
};
