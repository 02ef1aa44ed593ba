#pragma once
// A small harness for tests that build a scene in code and drive the engine frame by frame.
#include <gtest/gtest.h>

#include <string>

#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"

namespace testing_support {

class EngineFixture : public ::testing::Test {
protected:
    eng::Engine engine;
    eng::Store store;

    EngineFixture() {
        game_state::ResetSharedState();
        engine.SetStore(&store);
    }
    ~EngineFixture() override { game_state::ResetSharedState(); }

    // Builds a scene with `build` and loads it (objects wake at once; Begin runs in the first frame).
    void Build(eng::SceneBuilder build, const std::string& name = "Fixture") {
        engine.RegisterScene(name, std::move(build));
        engine.LoadScene(name);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame();
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 30.0 + 0.5)); }
    void Tap() {
        engine.input().pointerDown = true;
        engine.Frame();
    }
    bool Logged(const std::string& line) const {
        for (const auto& l : engine.log().lines())
            if (l == line) return true;
        return false;
    }
};

}  // namespace testing_support
