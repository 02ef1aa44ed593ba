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

void BM_ParseShippedScene(benchmark::State& state) {
    const std::string bytes = SceneBytes(static_cast<int>(state.range(0)));
    state.SetLabel(kScenes[state.range(0)]);
    for (auto _ : state) benchmark::DoNotOptimize(eng::ParseJsonText(bytes));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ParseShippedScene)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// As a scene load reads it: into the flat document the objects are built from.
void BM_ParseShippedSceneFlat(benchmark::State& state) {
    const std::string bytes = SceneBytes(static_cast<int>(state.range(0)));
    state.SetLabel(kScenes[state.range(0)]);
    for (auto _ : state) benchmark::DoNotOptimize(eng::ParseJsonDoc(bytes));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ParseShippedSceneFlat)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_StampShippedScene(benchmark::State& state) {
    const std::string bytes = SceneBytes(static_cast<int>(state.range(0)));
    state.SetLabel(kScenes[state.range(0)]);
    for (auto _ : state) benchmark::DoNotOptimize(eng::SceneStamp(kScenes[state.range(0)], bytes));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_StampShippedScene)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The game set up (saved keys in memory), the menu loaded and its first frame run. Arg 1: with the build's stamps.
void BM_StartUpToFirstMenuFrame(benchmark::State& state) {
    cadence::GameOptions options;
    options.assetsDir = kAssets;
    if (state.range(0)) options.checkedScenes = cadence::ShippedSceneStamps();
    state.SetLabel(state.range(0) ? "stamped" : "every scene checked");
    for (auto _ : state) {
        cadence::GameSetup game(options);
        game.engine().LoadScene(0);
        game.engine().Frame();
    }
}
BENCHMARK(BM_StartUpToFirstMenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
