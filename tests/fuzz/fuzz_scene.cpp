// The scene loader: the first byte picks which scene the file stands for (the game's rules differ by scene),
// the rest is the file; a scene the rules accept is loaded and played.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/scene/JsonFile.h"
#include "tests/fuzz/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const char* const kNames[] = {"Menu", "GamePlay", "GamePlay1"};
    if (size < 1) return 0;
    const std::string name = kNames[data[0] % 3];
    eng::SceneFile file{name, name + ".json", {}};
    try {
        file.doc = eng::ParseJsonText(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    } catch (const eng::JsonTextError&) {
        return 0;
    }
    fuzz::PlayScene(file, fuzz::ShippedSettings(), 20);
    return 0;
}
