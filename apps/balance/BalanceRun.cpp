#include "apps/balance/BalanceRun.h"

#include <stdexcept>

#include "apps/commands/HeadlessHost.h"
#include "apps/commands/Tapping.h"
#include "game_state/SharedState.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "race/LapSystem.h"

namespace balance {

namespace {

constexpr int kFrameLimit = cmd::kFramesPerSecond * 900;  // no race of the table lasts a quarter of an hour

// The saved keys of an install that has reached `race`: the level and round set, nobody knocked out yet except
// those the earlier rounds removed, the tutorial already seen, swipe control (no tilt coins).
void PrepareStore(eng::Store& s, const RaceSetup& race) {
    s.SetInt("TotalCoins", 0);
    s.SetInt("SelectLevel", race.level);
    s.SetInt("round", race.mode == "Tournament" ? race.round : 0);
    s.SetInt("gesture", 3);
    s.SetInt("tilt", 1);
    // The opponent knocked out after each round, as the race flow records them.
    const char* const knockedOut[] = {"Cycle 2", "Cycle 4", "Cycle 3", "Cycle 5"};
    for (int i = 0; i < 4; ++i) s.SetInt(knockedOut[i], race.mode == "Tournament" && race.round > i + 1 ? 1 : 0);
    s.SetInt("Cycle 1", 0);
}

int DrawnLaps(eng::Engine& e) {
    eng::SceneObject* finish = e.Find("FinishLine");
    auto* laps = finish ? finish->Find<LapSystem>() : nullptr;
    if (!laps || !laps->Lapcounter) throw std::runtime_error("the race scene has no FinishLine with a lap counter");
    const std::string& t = laps->Lapcounter->text;  // "completed/laps"
    const auto slash = t.find('/');
    return std::stoi(slash == std::string::npos ? t : t.substr(slash + 1));
}

}  // namespace

RaceResult RunRace(cadence::GameSetup& game, const RaceSetup& race, double tapsPerSecond) {
    eng::Engine& e = game.engine();
    for (uint64_t seed = 1; seed < 64; ++seed) {
        game_state::ResetSharedState();
        LevelSelection_ScriptState::modeSelection = race.mode;
        LevelSelection_ScriptState::loadedLevelName = race.scene;
        PrepareStore(game.store(), race);
        // Every race starts on the same beat of the engine's 1-2-2 pattern of fixed steps per frame, so a rate
        // always meets the steps the same way and the table does not depend on the races run before.
        while (e.hasScene() && e.time().frameCount() % 3 != 0) e.Frame();
        e.random().Seed(seed);
        e.LoadScene(race.scene);
        cmd::HeadlessHost host(e, game.ads());
        cmd::TapSchedule tapping;
        tapping.Set(tapsPerSecond);
        auto frame = [&] {
            if (tapping.Due()) host.Tap();
            host.RunFrame();
        };
        frame();  // the lap count is drawn as the finish line starts
        if (race.mode == "QuickRace" && DrawnLaps(e) != race.laps) continue;

        RaceResult r;
        long goFrame = -1;
        for (int f = 1; f < kFrameLimit; ++f) {
            if (goFrame < 0 && Start_timerState::padle_anim) goFrame = f;
            if (GuiControllerState::gameOver || GuiControllerState::missionComplete) break;
            // The sandbox is set to fill nothing, so no full-screen ad ever stops the race.
            frame();
        }
        r.won = GuiControllerState::missionComplete && !GuiControllerState::gameOver;
        r.timeOver = GuiControllerState::strGameOverReason == std::optional<std::string>("Time Over!");
        r.raceSeconds = goFrame < 0 ? 0.f : static_cast<float>(host.framesRun() - goFrame) / cmd::kFramesPerSecond;
        r.timeLeft = BombDisposeTimerState::activationTime;
        return r;
    }
    throw std::runtime_error("no seed draws a " + std::to_string(race.laps) + "-lap race on " + race.scene);
}

}  // namespace balance
