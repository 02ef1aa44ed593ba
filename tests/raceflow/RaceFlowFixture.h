/*
 * Gives the race-flow tests their common ground: component types registered under the names the
 * engine looks up, helpers to read the log and set the mode, and a ready-made race scene.
 * RaceScene::Build creates the objects first and then wires them into a GuiController, keeping
 * pointers so that a test can inspect what the controller shows, hides and writes. The recorder's
 * list of ad calls is static and is emptied by each Build.
 */
#pragma once
// Shared by the race-flow tests: registration, the recording stand-in for the ad object, and a race scene with
// the screens, gesture hints and opponents that the race flow controller expects.
#include <optional>
#include <string>
#include <vector>

#include "frontend/MissionComplete.h"
#include "frontend/Register.h"
#include "opponents/Register.h"
#include "platform/engine/Media.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "race/GuiController.h"
#include "race/Register.h"
#include "rider/Register.h"
#include "tests/support/AdRecorder.h"
#include "tests/support/EngineFixture.h"

namespace raceflow_test {

using testing_support::AdRecorder;
using testing_support::kHideBanner;
using testing_support::kInterstitial;
using testing_support::kShowBanner;

class RaceFlowFixture : public testing_support::EngineFixture {
protected:
    // The types have to be known before a test builds its scene or reaches a component by name.
    void SetUp() override {
        game_state::RegisterSharedState();
        eng::RegisterMediaComponents();
        eng::RegisterUiComponents();
        RegisterRaceComponents();
        RegisterRiderComponents();
        RegisterOpponentsComponents();
        RegisterFrontendComponents();
        AdRecorder::Register();
    }

    // Static state that the race code reads; std::nullopt stands for no mode chosen.
    static void Mode(std::optional<std::string> mode) { LevelSelection_ScriptState::modeSelection = std::move(mode); }

    // Counts whole-line matches, so a message logged twice gives 2. Each comparison adds 0 or 1.
    int LogCount(const std::string& line) const {
        int n = 0;
        for (const auto& l : engine.log().lines()) n += l == line;
        return n;
    }
    bool LoggedStartingWith(const std::string& prefix) const {
        // rfind with position 0 can match only at the start of the line, so it does not search the
        // rest as find would.
        for (const auto& l : engine.log().lines())
            if (l.rfind(prefix, 0) == 0) return true;
        return false;
    }
    eng::Store& Keys() { return store; }
};

// A race scene: the four panels under their names, a loading screen, the ad object, three hints, opponents.
struct RaceScene {
    // The pointers here do not own anything: the objects belong to the scene passed to Build and
    // must not be used once that scene is gone.
    GuiController* gui = nullptr;
    AdRecorder* ads = nullptr;
    eng::SceneObject* tilt = nullptr;
    eng::SceneObject* swap = nullptr;
    eng::SceneObject* gamePlay = nullptr;
    eng::SceneObject* pausePanel = nullptr;
    eng::SceneObject* gameOver = nullptr;
    eng::SceneObject* won = nullptr;
    eng::SceneObject* loading = nullptr;
    eng::SceneObject* fad = nullptr;
    eng::SceneObject* winText = nullptr;
    // Build appends to this list, so use a fresh RaceScene for each scene; otherwise the hints of
    // an earlier one would come first.
    std::vector<eng::SceneObject*> hints;
    eng::Text* bonusText = nullptr;
    eng::Text* coinsText = nullptr;
    eng::Text* reasonText = nullptr;

    // `opponents` riders tagged "AICycle" are shown; the knocked-out rest of five are hidden.
    void Build(eng::Scene& s, int opponents = 5) {
        ads = &s.CreateObject("AddCall").Attach<AdRecorder>();
        AdRecorder::calls.clear();  // what this scene's ad object hears
        tilt = &s.CreateObject("Tilt");
        swap = &s.CreateObject("Swap");
        gamePlay = &s.CreateObject("GamePlayPanel");
        // The panels for a pause and for the end of the race start hidden, so a test that finds
        // one shown knows that the flow opened it.
        pausePanel = Hidden(s, "PausePanel");
        gameOver = Hidden(s, "GameOverPanel");
        won = Hidden(s, "MissionCompletePanel");
        won->Attach<MissionComplete>();
        loading = Hidden(s, "Loading");
        fad = &s.CreateObject("fad");
        winText = Hidden(s, "Winner");
        for (const char* name : {"GO_Left", "GO_Right", "GO_Up"}) hints.push_back(Hidden(s, name));
        bonusText = &s.CreateObject("BonusText").Attach<eng::Text>();
        coinsText = &s.CreateObject("CoinsText").Attach<eng::Text>();
        reasonText = &s.CreateObject("ReasonText").Attach<eng::Text>();
        // Five riders, "Cycle 2" to "Cycle 6", exist whatever the count. With opponents = 3,
        // "Cycle 2" to "Cycle 4" are shown and the last two are hidden but still tagged.
        for (int i = 0; i < 5; ++i) {
            auto& rider = s.CreateObject("Cycle " + std::to_string(i + 2));
            rider.setTag("AICycle");
            rider.SetShown(i < opponents);
        }
        gui = &s.CreateObject("GameController").Attach<GuiController>();
        // Wired inside Build, after the objects exist and before the test runs its first frame.
        gui->Tilt = tilt;
        gui->Swap = swap;
        gui->GamePlayPanel = gamePlay;
        gui->PausePanel = pausePanel;
        gui->GameOverPanel = gameOver;
        gui->MissionCompletePanel = won;
        gui->loadingPanel = loading;
        gui->fad = fad;
        gui->winText = winText;
        gui->GO_Gesture = hints;
        gui->missionBonusText = bonusText;
        gui->timeBonusText = coinsText;
        // The same text as the time bonus, so coinsText holds whichever of the two was written
        // last.
        gui->totalScoreText = coinsText;
        gui->gameOverReasonText = reasonText;
    }

    // Static, so a test can make a hidden object without building a whole race scene.
    static eng::SceneObject* Hidden(eng::Scene& s, const std::string& name) {
        auto* o = &s.CreateObject(name);
        o->SetShown(false);
        return o;
    }
};

}  // namespace raceflow_test
