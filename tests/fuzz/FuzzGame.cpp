/*
 * Plays one scene under given settings in a fresh engine and store, while the shipped files are
 * read once and kept for the whole process. A play checks the scene, resets the shared state,
 * attaches the ads, then loads the scene and runs frames with scripted taps.
 */
#include "tests/fuzz/FuzzGame.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "apps/game/GameSetup.h"
#include "game_state/SharedState.h"
#include "platform/adnet/AdSandbox.h"
#include "platform/scene/JsonFile.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"

#ifndef CADENCE_ASSETS_DIR
#define CADENCE_ASSETS_DIR "assets"
#endif

namespace fuzz {

std::string AssetsDir() { return CADENCE_ASSETS_DIR; }

const eng::Json& ShippedSettings() {
    static const eng::Json settings = eng::ReadJsonFile(AssetsDir() + "/settings.json");
    return settings;
}

const eng::SceneFile& ShippedScene(const std::string& name) {
    // Map entries stay put as others are added, so references handed out earlier remain valid.
    static std::map<std::string, eng::SceneFile> scenes;
    auto it = scenes.find(name);
    if (it == scenes.end()) it = scenes.emplace(name, eng::ReadSceneFile(AssetsDir() + "/scenes/" + name + ".json")).first;
    return it->second;
}

void PlayScene(const eng::SceneFile& scene, const eng::Json& settings, int frames) {
    cadence::RegisterGameTypes();
    const eng::SceneRules& rules = cadence::GameSceneRules();
    // CADENCE_FUZZ_VERBOSE=1 says what became of each input, to check that the seeds are played.
    static const bool verbose = std::getenv("CADENCE_FUZZ_VERBOSE") != nullptr;
    if (auto problems = eng::CheckScene(scene, rules); !problems.empty()) {
        if (verbose) std::fprintf(stderr, "refused: %s\n", problems[0].Text().c_str());
        return;
    }
    // This state outlives the engine, so without the reset one input's play would depend on those
    // before it.
    game_state::ResetSharedState();
    // Declared before the engine, which is given its address, so it is destroyed after it.
    eng::Store store;
    eng::Engine engine;
    engine.SetStore(&store);
    engine.SetSettings(settings);
    eng::AdSandbox ads;
    try {
        ads.Attach(engine);
    } catch (const std::exception&) {
        return;  // settings the game refuses to start with
    }
    for (int n = 0; n < 5; ++n)
        for (int k = 0; k < 3; ++k) ads.SetFill(static_cast<eng::AdNetwork>(n), static_cast<eng::AdKind>(k), eng::AdFill::Ad);
    // This runs during LoadScene, so a build problem thrown here ends in the catch below.
    engine.RegisterScene(scene.name, [&](eng::Scene& s) {
        auto problems = eng::BuildSceneObjects(scene, s, rules);
        if (!problems.empty()) throw eng::SceneError(std::move(problems));
    });
    engine.SetBuildList({scene.name});
    eng::UiSystem::Install(engine);
    try {
        engine.LoadScene(0);
        for (int f = 0; f < frames; ++f) {
            // A suspending ad is finished before the next frame, so the play doesn't stay
            // suspended for its remaining frames.
            if (ads.suspended()) ads.Finish();
            engine.input().pointerDown = f % 3 == 0;
            engine.input().pointerHeld = engine.input().pointerDown;
            // The pointer is down on every third frame and moves each frame: frame 18 taps at (26,
            // 234), from 666 % 640 and 954 % 360.
            engine.input().pointerPosition = {static_cast<float>((f * 37) % 640), static_cast<float>((f * 53) % 360)};
            engine.Frame();
        }
        if (verbose) std::fprintf(stderr, "played %d frames of %s\n", frames, scene.name.c_str());
    } catch (const std::exception& e) {
        if (verbose) std::fprintf(stderr, "the game failed: %s\n", e.what());
    }
}

}  // namespace fuzz
