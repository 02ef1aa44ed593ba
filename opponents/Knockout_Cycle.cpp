/*
 * Handles two separate things: in tournament mode Tick hides the riders whose saved key is 1, and
 * in any mode touching a boost pad shows that pad's effect until off runs 2 s later.
 */
#include "opponents/Knockout_Cycle.h"

#include "game_state/RaceMode.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"

namespace {
// Pairs a saved key with a pointer to the member holding that rider, so one loop serves every row.
struct KnockedOutRider {
    const char* savedKey;
    eng::SceneObject* Knockout_Cycle::*rider;
};
constexpr KnockedOutRider kKnockedOutRiders[] = {
    {"Cycle 2", &Knockout_Cycle::Dalmatian},
    {"Cycle 4", &Knockout_Cycle::dog1},
    {"Cycle 3", &Knockout_Cycle::Chart},
    {"Cycle 5", &Knockout_Cycle::Dobermann},
};

struct BoostPad {
    std::string_view name;
    eng::SceneObject* Knockout_Cycle::*effect;
};
constexpr BoostPad kBoostPads[] = {
    {"Boost", &Knockout_Cycle::P_One},
    {"Boosttwo", &Knockout_Cycle::P_two},
    {"Boostthree", &Knockout_Cycle::P_three},
};

}  // namespace

void Knockout_Cycle::Begin() { Counter = 0; }

void Knockout_Cycle::Tick() {
    if (!IsRaceMode(kTournament)) return;
    // Checked every frame: hiding a hidden rider changes nothing, and the keys are cheap to read.
    for (const auto& row : kKnockedOutRiders)
        if (engine().store().GetInt(row.savedKey) == 1) eng::Show(this->*row.rider, false);
}

void Knockout_Cycle::TriggerEntered(eng::Collider& other) {
    const std::string& name = other.object().name();
    for (const auto& pad : kBoostPads) {
        // Whole names are compared, so "Boosttwo" does not match the "Boost" row before it.
        if (name != pad.name) continue;
        CallLater("off", 2.f);
        eng::Show(this->*pad.effect, true);
        return;
    }
}

void Knockout_Cycle::off() {
    // Hides all three effects, so no record of the touched pad is needed.
    for (const auto& pad : kBoostPads) eng::Show(this->*pad.effect, false);
}
