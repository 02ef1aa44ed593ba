// The scene side of the game's start-up on the shipped scenes: reading and stamping the files, parsing them, and
// the whole set-up to the first menu frame with and without the stamps the build recorded (without them every scene
// is checked in a scratch engine first, as a scene edited since the build is).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "apps/game/GameSetup.h"
#include "apps/game/ShippedScenes.h"
#include "platform/scene/JsonFile.h"
#include "platform/scene/SceneLoader.h"

namespace {

const std::filesystem::path kAssets = CADENCE_ASSETS_DIR;
const char* const kScenes[] = {"Menu", "GamePlay", "GamePlay1"};

std::string SceneBytes(int index) { return eng::ReadTextFile(kAssets / "scenes" / (std::string(kScenes[index]) + ".json")); }

// Arg 1: into the flat document a scene load builds its objects from (0: into a Json tree, as the settings are read).
void BM_ParseShippedScene(benchmark::State& state) {
    const std::string bytes = SceneBytes(static_cast<int>(state.range(0)));
    const bool flat = state.range(1) != 0;
    state.SetLabel(std::string(kScenes[state.range(0)]) + (flat ? ", flat" : ", tree"));
    for (auto _ : state) {
        if (flat) benchmark::DoNotOptimize(eng::ParseJsonDoc(bytes));
        else benchmark::DoNotOptimize(eng::ParseJsonText(bytes));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ParseShippedScene)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_StampShippedScene(benchmark::State& state) {
    const std::string bytes = SceneBytes(static_cast<int>(state.range(0)));
    state.SetLabel(kScenes[state.range(0)]);
    for (auto _ : state) benchmark::DoNotOptimize(eng::SceneStamp(kScenes[state.range(0)], bytes));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_StampShippedScene)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The game set up (saved keys in memory), the menu loaded and its first frame run. Arg 1: with the build's stamps;
// 2: with its stamps and parsed documents too.
void BM_StartUpToFirstMenuFrame(benchmark::State& state) {
    cadence::GameOptions options;
    options.assetsDir = kAssets;
    if (state.range(0)) options.checkedScenes = cadence::ShippedSceneStamps();
    if (state.range(0) > 1) options.packedScenes = cadence::ShippedSceneDocs();
    state.SetLabel(state.range(0) == 0 ? "every scene checked" : state.range(0) == 1 ? "stamped" : "stamped and packed");
    for (auto _ : state) {
        cadence::GameSetup game(options);
        game.engine().LoadScene(0);
        game.engine().Frame();
    }
}
BENCHMARK(BM_StartUpToFirstMenuFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A scene switch as the drivers make it: the scene before goes, the scene named (Arg: index in the build list) is
// built from the build's documents, and its first frame runs.
void BM_SwitchScene(benchmark::State& state) {
    cadence::GameOptions options;
    options.assetsDir = kAssets;
    options.checkedScenes = cadence::ShippedSceneStamps();
    options.packedScenes = cadence::ShippedSceneDocs();
    cadence::GameSetup game(options);
    const int scene = static_cast<int>(state.range(0));
    state.SetLabel(kScenes[scene]);
    for (auto _ : state) {
        game.engine().LoadScene(scene);
        game.engine().Frame();
    }
}
BENCHMARK(BM_SwitchScene)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
