#include "race/LapSystem.h"

#include <charconv>

#include "game_state/RaceMode.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"

namespace {
struct KnockoutLimit {
    int round;
    int knockedOutAbove;  // the player is out once this many crossings are exceeded
};
// The player is out once every opponent of the round has crossed the line first.
constexpr KnockoutLimit kKnockoutLimits[] = {{1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 0}};

// Opponent crossings, all laps together, that lose a quick race on its last lap.
int QuickRaceLossAt(int lap) { return lap == 1 ? 5 : lap * 6 - 1; }

bool IsPlayer(const eng::SceneObject& o) { return o.name().find("Player") != std::string::npos; }
}  // namespace

void LapSystem::Begin() {
    Lnum = 0;
    if (IsRaceMode(kQuickRace)) {
        rand = engine().random().Range(1, 3);
    } else if (IsRaceMode(kTournament)) {
        rand = 1;
        Log("tournament ");
    }
    ShowLapCounter(false);
}

void LapSystem::Tick() {
    if (GuiControllerState::gameOver || GuiControllerState::missionComplete)
        if (auto* trigger = object().Find<eng::Collider>()) trigger->setEnabled(false);
    ShowLapCounter(true);
}

void LapSystem::ShowLapCounter(bool withCompleted) {
    if (!Lapcounter) return;
    // Built in place: the counter is rewritten every frame and must not allocate.
    constexpr std::size_t kIntChars = 11;  // "-2147483648"
    char buf[2 * kIntChars + 1];
    char* end = buf;
    if (withCompleted) {
        end = std::to_chars(buf, buf + kIntChars, Lnum).ptr;
        *end++ = '/';
    }
    end = std::to_chars(end, buf + sizeof buf, rand).ptr;
    Lapcounter->text.assign(buf, end);
}

void LapSystem::TriggerEntered(eng::Collider& other) {
    const eng::SceneObject& rider = other.object();
    Log("CycleTrigger");
    if (rider.HasTag("AICycle")) Knockout_CycleState::Counter += 1;

    if (IsRaceMode(kTournament)) {
        if (IsPlayer(rider)) {
            GuiControllerState::missionComplete = true;
        } else {
            const int round = engine().store().GetInt("round");
            for (const auto& row : kKnockoutLimits) {
                if (row.round != round) continue;
                if (Knockout_CycleState::Counter > row.knockedOutAbove) {
                    Lose();
                    return;
                }
            }
        }
    }
    if (IsRaceMode(kQuickRace)) {
        if (Lap == rand) {
            if (IsPlayer(rider)) GuiControllerState::missionComplete = true;
            else if (Knockout_CycleState::Counter >= QuickRaceLossAt(Lap)) Lose();
        } else if (IsPlayer(rider)) {
            Lap += 1;
        }
    }
}

void LapSystem::Lose() {
    GuiControllerState::gameOver = true;
    Log("GameOver");
}
