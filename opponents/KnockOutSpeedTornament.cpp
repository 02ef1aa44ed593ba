/*
 * Looks up the saved round in a fixed table and writes each listed opponent's speed into its
 * AIAnimator. Outside tournament mode, or for a round not in the table, the animators keep the
 * speeds they had.
 */
#include "opponents/KnockOutSpeedTornament.h"

#include "game_state/RaceMode.h"
#include "opponents/AIAnimator.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"

namespace {
struct RiderSpeed {
    const char* rider;
    float speed;
};
// Rows shorter than five are filled with null riders, which is where Begin stops reading: round 4
// names two, so the third entry ends the loop.
struct RoundSpeeds {
    int round;
    RiderSpeed riders[5];  // in the order they are written; unused places have no rider
};

// The field shrinks by the knocked-out rider each round and the rest get faster.
constexpr RoundSpeeds kRoundSpeeds[] = {
    {1, {{"Cycle 2", 0.006f}, {"Cycle 4", 0.0064f}, {"Cycle 3", 0.0062f}, {"Cycle 5", 0.0065f}, {"Cycle 6", 0.0066f}}},
    {2, {{"Cycle 4", 0.0067f}, {"Cycle 3", 0.0064f}, {"Cycle 5", 0.0068f}, {"Cycle 6", 0.0069f}}},
    {3, {{"Cycle 3", 0.0069f}, {"Cycle 5", 0.007f}, {"Cycle 6", 0.0072f}}},
    {4, {{"Cycle 5", 0.0074f}, {"Cycle 6", 0.0075f}}},
    {5, {{"Cycle 6", 0.0077f}}},
};
}  // namespace

void KnockOutSpeedTornament::Begin() {
    if (!IsRaceMode(kTournament)) return;
    const int round = engine().store().GetInt("round");
    for (const auto& row : kRoundSpeeds) {
        if (row.round != round) continue;
        for (const auto& entry : row.riders) {
            if (!entry.rider) break;
            eng::SceneObject* rider = engine().Find(entry.rider);
            AIAnimator* animator = rider ? rider->Find<AIAnimator>() : nullptr;
            if (!animator) {
                Log(std::string("KnockOutSpeedTornament: no shown \"") + entry.rider + "\" with an AIAnimator to tune");
                // One absent rider is logged and skipped, so the rest of the round still get their
                // speeds.
                continue;
            }
            animator->speed = entry.speed;
        }
    }
}
