#include "rider/Example.h"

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
        CallLater("Scoring", kHoldFor);
        Log("Left");
    } else if (a < -kLevelWithin) {
        CallLater("Scoring", kHoldFor);
        Log("Right");
    } else {
        CancelCalls("Scoring");
        char line[5 + eng::kLogFloatChars] = "Accel";
        Log({line, 5 + eng::WriteLogFloat(line + 5, a)});
    }
}

void Example::Scoring() {
    CancelCalls("Scoring");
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
