/*
 * Fills the race-won panel's extra texts once per showing, then animates the coin balance. Enabled
 * resets the state, and the first Tick after it calls Describe, which works back from the stored
 * total to the balance before the reward. That Tick and the later ones ease the shown number from
 * there up to the stored total, with coin sounds on the way.
 */
#include "hud/RaceWonDetails.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game_state/SharedState.h"
#include "hud/Words.h"
#include "platform/store/Store.h"

namespace {
constexpr float kCoinEvery = 0.12f;
}

void RaceWonDetails::Enabled() {
    described_ = false;
    age_ = 0.f;
    // Starts at the full interval, so the first counting frame plays a coin at once rather than
    // 0.12 s later.
    sinceCoin_ = kCoinEvery;
}

// On the first frame the panel is up: by then the reward on the same panel has been paid.
void RaceWonDetails::Describe() {
    described_ = true;
    to_ = engine().store().GetInt("TotalCoins");
    const int bonus = MissionCompleteState::missionCompleteBonus;
    // Whole seconds, cut rather than rounded and not below zero: 138.7 counts as 138, worth 1380
    // coins at 10 each.
    const double left = std::trunc(static_cast<double>(std::max(BombDisposeTimerState::activationTime, 0.f)));
    const double timeCoins = left * coinsPerSecondLeft;
    // A level outside the reward table pays nothing, so the balance did not move.
    const double paid = bonus > 0 ? bonus + timeCoins : 0.0;
    // With 5000 stored, a bonus of 2000 and 1380 for time, the count starts at 1620; a payment
    // above the total starts it at 0.
    from_ = static_cast<int32_t>(std::clamp(static_cast<double>(to_) - paid, 0.0, static_cast<double>(to_)));
    char buf[64];
    if (timeBonusLine) {
        if (bonus > 0)
            std::snprintf(buf, sizeof buf, "%.0f s \xC3\x97 %d = %.0f", left, coinsPerSecondLeft, timeCoins);
        else buf[0] = '\0';
        hud::SetText(timeBonusLine->text, buf);
    }
    if (resultText) {
        const int place = standing ? std::max(standing->place(), 1) : 1;
        char clock[16];
        const double t = standing ? standing->raceSeconds() : 0.0;
        hud::FormatClock(clock, sizeof clock, t);
        // Cut, not rounded, to agree with FormatClock's cut seconds: 97.96 s reads 1:37.9, where
        // rounding would give 1:37.10.
        const int tenths = static_cast<int>(std::fmod(std::max(t, 0.0), 1.0) * 10.0);
        std::snprintf(buf, sizeof buf, "%d%s of %d  \xC2\xB7  race time %s.%d", place, hud::OrdinalSuffix(place),
                      standing ? standing->fieldSize() : 1, clock, tenths);
        hud::SetText(resultText->text, buf);
    }
}

void RaceWonDetails::Tick() {
    if (!described_) Describe();
    const float dt = engine().time().frameStep();
    age_ += dt;
    const float k = countSeconds > 0.f ? std::min(age_ / countSeconds, 1.f) : 1.f;
    // Fast at first, slowing to the end: half the time shows three quarters of the gain, and k = 1
    // gives exactly to_.
    const float ease = 1.f - (1.f - k) * (1.f - k);
    const auto shown = static_cast<int32_t>(from_ + std::llround(static_cast<double>(to_ - from_) * ease));
    if (balanceText) {
        char buf[24];
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(shown));
        hud::SetText(balanceText->text, buf);
    }
    if (k < 1.f && to_ != from_) {
        sinceCoin_ += dt;
        if (sinceCoin_ >= kCoinEvery && sound) {
            sound->PlayOnce(coinSound);
            sinceCoin_ = 0.f;
        }
    }
}
