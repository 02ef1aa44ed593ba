#include "frontend/Loading.h"

#include <stdexcept>

#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"

void Loading::Begin() { RunSequence(ShowAdThenLoad()); }

eng::Sequence Loading::ShowAdThenLoad() {
    if (auto* ads = engine().Find("AddCall")) ads->CallByName("ShowAllAddsMediation");
    else Log("Loading on \"" + object().Path() + "\": no active \"AddCall\" object, no interstitial");
    co_await eng::Wait{2.f};
    const auto& target = LevelSelection_ScriptState::loadedLevelName;
    if (!target) {
        Log("Loading on \"" + object().Path() + "\": no scene chosen to load");
        co_return;
    }
    try {
        engine().LoadSceneAsync(*target);
    } catch (const std::runtime_error& e) {
        // An unknown scene leaves the loading screen up; the log says which name was asked for.
        Log("Loading on \"" + object().Path() + "\": " + e.what());
    }
}
