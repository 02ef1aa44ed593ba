#pragma once
#include "platform/ComponentKit.h"

// The loading screen every scene change goes through: asks for an interstitial, waits 2 s of game time and
// then loads the scene named in LevelSelection_ScriptState::loadedLevelName.
class Loading : public eng::Component {
public:
    void Begin() override;

private:
    eng::Sequence ShowAdThenLoad();
};
