#include "race/GuiController.h"

#include <array>
#include <charconv>

#include "game_state/RaceMode.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"

namespace {
constexpr float kGestureStart = 4.f;
constexpr float kGestureEvery = 0.01f;
constexpr float kLeftHintAfter = 8.f;
constexpr float kUpHintFor = 5.f;
constexpr int kTutorialRaces = 3;
constexpr int kLastLevel = 7;
constexpr float kWonScreenAfter = 0.5f;
constexpr const char* kDefaultGameOverReason = "You must tap  'Quickly'  to win the Race !!!";

// Written only when it differs: the race screens set these every frame, and a copy of a long reason allocates.
inline void SetText(eng::Text* t, std::string_view s) {
    if (t && t->text != s) t->text.assign(s);
}

// A number as std::to_string writes it, in `buf`: the texts are set every frame and seldom change.
std::string_view Decimal(char (&buf)[12], int v) {
    return {buf, static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, v).ptr - buf)};
}

// One button of one race screen; an empty button name acts on every press while the screen is shown.
struct ButtonRow {
    std::string_view panel;
    std::string_view button;
    void (GuiController::*action)();
};

// Which opponent a tournament win knocks out, by the round the win has just advanced to.
struct KnockedOutRow {
    int roundNow;
    const char* key;
};
constexpr KnockedOutRow kKnockedOut[] = {{2, "Cycle 2"}, {3, "Cycle 4"}, {4, "Cycle 3"}, {5, "Cycle 5"}};
constexpr const char* kKnockoutKeys[] = {"Cycle 1", "Cycle 2", "Cycle 3", "Cycle 4", "Cycle 5"};
constexpr int kFinalRound = 5;

// Read on every frame of a race: found by name once per store, not hashed each time.
const eng::Store::Key kTotalCoinsKey{"TotalCoins"};
const eng::Store::Key kTitleKey{"title"};
}  // namespace

void GuiController::Begin() {
    auto& store = engine().store();
    const int tilt = store.GetInt("tilt");
    if (tilt == 0) {
        eng::Show(Tilt);
        eng::Hide(Swap);
    } else if (tilt == 1) {
        eng::Hide(Tilt);
        eng::Show(Swap);
    }
    gestureRight = false;
    gestureUp = false;
    strGameOverReason = kDefaultGameOverReason;
    if (store.GetInt("SelectLevel") >= kLastLevel) store.SetInt("SelectLevel", kLastLevel);
    store.SetInt("SelectDog", PlayerSelection_ScriptState::BIKEIndex);
    engine().time().setTimeScale(1.f);
    pause = false;
    gameOver = false;
    missionComplete = false;
    isMissionCompleteApear = false;
    store.SetInt("missionComplete", 0);

    const int gesture = store.GetInt("gesture");
    if (gesture < kTutorialRaces) {
        store.SetInt("gesture", gesture + 1);
        CallEvery("GestureRecognation", kGestureStart, kGestureEvery);
        CallLater("startGesture", kLeftHintAfter);
    }
    Log(std::to_string(store.GetInt("gesture")).append(GestureFlags()));
    CallAds("HideVeltoBanner");
}

void GuiController::Tick() {
    char coinsBuf[12], bonusBuf[12];
    const std::string_view coins = Decimal(coinsBuf, engine().store().GetInt(kTotalCoinsKey));
    SetText(timeBonusText, coins);
    SetText(missionBonusText, Decimal(bonusBuf, MissionCompleteState::missionCompleteBonus));
    SetText(totalScoreText, coins);
    SetText(gameOverReasonText, strGameOverReason ? std::string_view(*strGameOverReason) : std::string_view());
    GameManager();
}

void GuiController::GameManager() {
    if (pause) {
        eng::Show(PausePanel);
        return;
    }
    if (gameOver) {
        eng::Hide(PausePanel);
        eng::Hide(GamePlayPanel);
        eng::Show(GameOverPanel);
        ShowResultAd();
    } else if (missionComplete) {
        eng::Hide(PausePanel);
        eng::Hide(GamePlayPanel);
        if (!isMissionCompleteApear) {
            isMissionCompleteApear = true;
            CallLater("MissionCompleteDialogueApear", kWonScreenAfter);
        }
    }
}

void GuiController::MissionCompleteDialogueApear() {
    if (IsRaceMode(kTournament)) {
        auto& store = engine().store();
        const int round = store.GetInt("round");
        const int next = round >= 1 && round < kFinalRound ? round + 1 : round;
        store.SetInt("round", next);
        Log("Complete Round :" + std::to_string(next));
        ShowResultAd();
    }
    eng::Show(MissionCompletePanel);
    if (OpponentsShown() == 1) eng::Show(winText);
}

void GuiController::ShowResultAd() {
    if (!addCall) return;
    CallAds("ShowAllAddsMediation");
    CallAds("ShowVeltoBanner");
    addCall = false;
}

void GuiController::CallAds(std::string_view method) {
    if (auto* ads = engine().Find("AddCall")) ads->CallByName(method);
    else Log("GuiController on \"" + object().Path() + "\": no shown object \"AddCall\" for " + std::string(method));
}

bool GuiController::PanelShown(std::string_view name) const { return engine().Find(name) != nullptr; }

int GuiController::OpponentsShown() const {
    found_.clear();
    engine().FindAllTagged("AICycle", found_);
    return static_cast<int>(found_.size());
}

std::string_view GuiController::GestureFlags() {
    static const std::array<std::string, 8> kLines = [] {
        std::array<std::string, 8> lines;
        const auto word = eng::LogBoolWord;
        for (int i = 0; i < 8; ++i)
            lines[static_cast<std::size_t>(i)] = std::string("gestureLeft:") + word(i & 4) + "gestureRight : " + word(i & 2) +
                                                 "gestureUp :" + word(i & 1);
        return lines;
    }();
    return kLines[(gestureLeft ? 4u : 0u) | (gestureRight ? 2u : 0u) | (gestureUp ? 1u : 0u)];
}

// The swipe tutorial of the first races: the hints follow the shared gesture flags.
void GuiController::startGesture() { gestureLeft = true; }

void GuiController::GestureRecognation() {
    Log(GestureFlags());
    if (engine().store().GetInt(kTitleKey) != 1) return;
    auto showOnly = [this](std::size_t shown) {
        for (std::size_t i = 0; i < GO_Gesture.size() && i < 3; ++i) eng::Show(GO_Gesture[i], i == shown);
    };
    if (gestureLeft) showOnly(0);
    if (gestureRight) showOnly(1);
    if (gestureUp) {
        showOnly(2);
        CallLater("DisableUp", kUpHintFor);
    }
}

void GuiController::DisableUp() {
    for (std::size_t i = 0; i < GO_Gesture.size() && i < 3; ++i) eng::Hide(GO_Gesture[i]);
    gestureUp = false;
}

void GuiController::BtnController(std::string btnName) {
    // Screens in the order their blocks run; a press acts in every block whose screen is shown.
    static constexpr ButtonRow kButtons[] = {
        {"GamePlayPanel", "Pause", &GuiController::PauseRace},
        {"GameOverPanel", "Restart", &GuiController::RestartRace},
        {"GameOverPanel", "Menu", &GuiController::BackToMenu},
        {"PausePanel", "", &GuiController::MarkPauseOpen},
        {"PausePanel", "Resume", &GuiController::ResumeRace},
        {"PausePanel", "Restart", &GuiController::RestartRace},
        {"PausePanel", "Menu", &GuiController::BackToMenu},
        {"MissionCompletePanel", "Next", &GuiController::NextAfterWin},
        {"MissionCompletePanel", "Menu", &GuiController::MenuAfterWin},
    };
    for (const auto& row : kButtons)
        if ((row.button.empty() || row.button == btnName) && PanelShown(row.panel)) (this->*row.action)();
}

void GuiController::PauseRace() {
    isPauseOpen = true;
    eng::Hide(GamePlayPanel);
    eng::Show(PausePanel);
    pause = true;
    engine().time().setTimeScale(0.f);
    CallAds("ShowAllAddsMediation");
    CallAds("ShowVeltoBanner");
}

void GuiController::MarkPauseOpen() { isPauseOpen = true; }

void GuiController::ResumeRace() {
    eng::Hide(fad);
    pause = false;
    eng::Show(GamePlayPanel);
    eng::Hide(PausePanel);
    engine().time().setTimeScale(1.f);
    CallAds("HideVeltoBanner");
}

void GuiController::RestartRace() {
    engine().time().setTimeScale(1.f);
    LeaveFor(engine().scene().name());
}

void GuiController::BackToMenu() {
    engine().time().setTimeScale(1.f);
    LeaveFor("Menu");
}

void GuiController::MenuAfterWin() {
    LevelSelection_ScriptState::loadedLevelName = "Menu";
    eng::Show(loadingPanel);
}

void GuiController::NextAfterWin() {
    engine().time().setTimeScale(1.f);
    if (!IsRaceMode(kTournament)) {
        LevelSelection_ScriptState::loadedLevelName = engine().scene().name();
        eng::Show(loadingPanel);
        return;
    }
    auto& store = engine().store();
    if (OpponentsShown() == 1) {
        // The final is won: the tournament is over and starts afresh from the first scene. The keys go first:
        // outside a frame the load replaces this scene, and this component with it, at once. With "round" at 0
        // no rider is left to record as knocked out.
        store.SetInt("round", 0);
        for (const char* key : kKnockoutKeys) store.SetInt(key, 0);
        engine().LoadScene(0);
        return;
    }
    LevelSelection_ScriptState::loadedLevelName = engine().scene().name();
    eng::Show(loadingPanel);
    if (!missionComplete) return;
    const int round = store.GetInt("round");
    for (const auto& row : kKnockedOut)
        if (row.roundNow == round) store.SetInt(row.key, 1);
}

void GuiController::LeaveFor(const std::string& scene) {
    LevelSelection_ScriptState::loadedLevelName = scene;
    eng::Show(loadingPanel);
    CallAds("ShowAllAddsMediation");
    CallAds("HideVeltoBanner");
}
