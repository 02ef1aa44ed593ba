#include "rider/Example.h"

#include <bit>
#include <string>

#include "game_state/Coins.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"

namespace {
constexpr int kTiltControl = 0;
constexpr int kSwipeControl = 1;
constexpr float kLevelWithin = 0.5f;  // in g, either side
constexpr float kHoldFor = 1.f;
constexpr int kCoinsPerHold = 5;
// Read on every frame of a race: found by name once per store, not hashed each time.
const eng::Store::Key kTiltKey{"tilt"};
}  // namespace

void Example::Enabled() {
    if (engine().store().GetInt("tilt") == kSwipeControl) speedSwap = 0.f;
}

void Example::Tick() {
    if (engine().store().GetInt(kTiltKey) != kTiltControl) return;
    const float a = engine().input().acceleration.x;
    // A payment is asked for on every tilted frame; the first level frame cancels them all.
    if (a > kLevelWithin) {
        AskScoring();
        Log("Left");
    } else if (a < -kLevelWithin) {
        AskScoring();
        Log("Right");
    } else {
        CancelScoring();
        // The same bits write the same number.
        if (const uint32_t bits = std::bit_cast<uint32_t>(a); levelLength_ == 0 || bits != levelTilt_) {
            levelLength_ = 5 + eng::WriteLogFloat(levelLine_ + 5, a);
            levelTilt_ = bits;
        }
        Log({levelLine_, levelLength_});
    }
}

void Example::AskScoring() {
    CallLater("Scoring", kHoldFor);
    scoringAsked_ = true;
}

void Example::CancelScoring() {
    if (!scoringAsked_) return;
    CancelCalls("Scoring");
    scoringAsked_ = false;
}

void Example::Scoring() {
    CancelScoring();
    if (scores) engine().Copy(*scores);
    PayCoins();
}

void Example::AdPoints() { PayCoins(); }

void Example::PayCoins() {
    auto& store = engine().store();
    const int balance = game_state::SaturatingAdd(store.GetInt("TotalCoins"), kCoinsPerHold);
    store.SetInt("TotalCoins", balance);
    if (auto* label = engine().Find("Text_Coin"))
        if (auto* text = label->Find<eng::Text>()) text->text = std::to_string(balance);
}
