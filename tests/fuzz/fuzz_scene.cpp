// The scene loader: the first byte picks which scene the file stands for (the game's rules differ by scene),
// the rest is the file; a scene the rules accept is loaded and played. The flat reader the game loads scenes with
// must take and refuse what the tree reader does, with the same message, and hold the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/scene/JsonFile.h"
#include "tests/fuzz/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const char* const kNames[] = {"Menu", "GamePlay", "GamePlay1"};
    if (size < 1) return 0;
    const std::string name = kNames[data[0] % 3];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    eng::SceneFile file{name, name + ".json", {}};
    std::string flatError, treeError;
    try {
        file.doc = eng::ParseJsonDoc(text);
    } catch (const eng::JsonTextError& e) {
        flatError = e.what();
    }
    eng::Json tree;
    try {
        tree = eng::ParseJsonText(text);
    } catch (const eng::JsonTextError& e) {
        treeError = e.what();
    }
    if (flatError != treeError) std::abort();
    if (!treeError.empty()) return 0;
    if (file.doc.root().ToJson() != tree) std::abort();
    fuzz::PlayScene(file, fuzz::ShippedSettings(), 20);
    return 0;
}
