#include "frontend/Loading.h"

#include <stdexcept>

#include "frontend/LevelSelection_Script.h"

void Loading::Start() { StartCoroutine(ShowAdThenLoad()); }

eng::Routine Loading::ShowAdThenLoad() {
    if (auto* ads = engine().Find("AddCall")) ads->SendMessage("ShowAllAddsMediation");
    else DebugLog("Loading on \"" + gameObject().Path() + "\": no active \"AddCall\" object, no interstitial");
    co_await eng::WaitForSeconds{2.f};
    const auto& target = LevelSelection_Script::loadedLevelName;
    if (!target) {
        DebugLog("Loading on \"" + gameObject().Path() + "\": no scene chosen to load");
        co_return;
    }
    try {
        engine().LoadSceneAsync(*target);
    } catch (const std::runtime_error& e) {
        // An unknown scene leaves the loading screen up; the log says which name was asked for.
        DebugLog("Loading on \"" + gameObject().Path() + "\": " + e.what());
    }
}
