// Loading a scene file with many siblings: reading the text, checking the scene and building its objects, as a
// scene load does. The cost grows with the number of objects, not with its square.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/scene/JsonFile.h"
#include "platform/scene/SceneLoader.h"

namespace {

std::string Siblings(int64_t n) {
    std::string text = R"({"objects": [{"name": "Root", "children": [)";
    for (int64_t i = 0; i < n; ++i) {
        if (i) text += ',';
        text += R"({"name": "Object )" + std::to_string(i) + R"(", "transform": {"position": [1, 2, 3]}})";
    }
    return text + "]}]}";
}

void BM_LoadSiblings(benchmark::State& state) {
    const std::string text = Siblings(state.range(0));
    for (auto _ : state) {
        eng::SceneFile file{"Wide", "Wide.json", eng::ParseJsonText(text)};
        auto problems = eng::CheckScene(file, {});
        eng::Engine engine;
        engine.RegisterScene("Wide", [&](eng::Scene& s) { problems = eng::BuildSceneObjects(file, s, {}); });
        engine.LoadScene("Wide");
        benchmark::DoNotOptimize(problems);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadSiblings)->Arg(1000)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
