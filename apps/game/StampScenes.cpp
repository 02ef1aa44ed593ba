// A step of the build: `cadence_scene_stamps ASSETS_DIR OUTPUT.cpp` checks the scenes of the build list as the game
// does at start and writes the definitions of ShippedSceneStamps, with the stamps of those that pass, and of
// ShippedSceneDocs, with their parsed documents. A scene that fails is left out, so the game checks it at start and
// says what is wrong there.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/game/GameSetup.h"
#include "platform/scene/JsonFile.h"
#include "platform/scene/SceneLoader.h"

namespace {

struct GoodScene {
    uint64_t stamp;
    std::string packed;
};

std::vector<GoodScene> GoodScenes(const std::filesystem::path& assets) {
    std::vector<GoodScene> stamps;
    cadence::RegisterGameTypes();
    const eng::SceneRules& rules = cadence::GameSceneRules();
    if (!eng::CheckSceneRules(rules).empty()) return stamps;
    try {
        for (const auto& name : eng::ReadBuildList(assets / "build.json")) {
            const auto path = assets / "scenes" / (name + ".json");
            try {
                const std::string bytes = eng::ReadTextFile(path);
                const eng::SceneFile file = eng::ParseSceneFile(path, bytes);
                if (eng::CheckScene(file, rules).empty()) stamps.push_back({eng::SceneStamp(name, bytes), file.doc.Pack()});
            } catch (const std::exception&) {
            }
        }
    } catch (const eng::SceneError&) {
    }
    return stamps;
}

// Bytes as the initializer of an array of 64-bit words holding them in this machine's order (the zero-padded end
// included), which the compiler reads many times faster than a string literal of the same bytes.
void WriteWords(std::ostream& out, std::string_view bytes) {
    constexpr std::size_t kPerLine = 8;
    out << "{";
    for (std::size_t i = 0, n = 0; i < bytes.size(); i += 8, ++n) {
        uint64_t w = 0;
        std::memcpy(&w, bytes.data() + i, std::min<std::size_t>(8, bytes.size() - i));
        char hex[24];
        std::snprintf(hex, sizeof hex, "0x%llx,", static_cast<unsigned long long>(w));
        out << (n % kPerLine ? " " : "\n        ") << hex;
    }
    out << "}";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: cadence_scene_stamps ASSETS_DIR OUTPUT.cpp\n";
        return 2;
    }
    std::ostringstream out;
    out << "// Made by the build (cadence_scene_stamps): the stamps and parsed documents of the shipped scenes that passed\n"
           "// the check.\n"
           "#include \"apps/game/ShippedScenes.h\"\n\n"
           "std::span<const std::uint64_t> cadence::ShippedSceneStamps() {\n";
    const auto scenes = GoodScenes(argv[1]);
    std::vector<std::string> stamps;
    for (const auto& scene : scenes) {
        char hex[32];
        std::snprintf(hex, sizeof hex, "0x%016llxull", static_cast<unsigned long long>(scene.stamp));
        stamps.push_back(hex);
    }
    if (scenes.empty()) {
        out << "    return {};\n}\n\n"
               "std::span<const eng::PackedScene> cadence::ShippedSceneDocs() {\n    return {};\n}\n";
    } else {
        out << "    static constexpr std::uint64_t kStamps[] = {";
        for (std::size_t i = 0; i < stamps.size(); ++i) out << (i ? ", " : "") << stamps[i];
        out << "};\n    return kStamps;\n}\n\n";
        out << "std::span<const eng::PackedScene> cadence::ShippedSceneDocs() {\n";
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            out << "    static const std::uint64_t kDoc" << i << "[] = ";
            WriteWords(out, scenes[i].packed);
            out << ";\n";
        }
        out << "    static const eng::PackedScene kDocs[] = {";
        for (std::size_t i = 0; i < scenes.size(); ++i)
            out << (i ? ",\n        " : "") << "{" << stamps[i] << ", {reinterpret_cast<const char*>(kDoc" << i << "), "
                << scenes[i].packed.size() << "}}";
        out << "};\n    return kDocs;\n}\n";
    }
    // Written only when it changes, so a rebuild that leaves the scenes alone compiles nothing again.
    std::ifstream old(argv[2], std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    if (before == out.str()) return 0;
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << out.str();
    return file.good() ? 0 : 1;
}
