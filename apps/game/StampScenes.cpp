// A step of the build: `cadence_scene_stamps ASSETS_DIR OUTPUT.cpp` checks the scenes of the build list as the game
// does at start and writes the definition of ShippedSceneStamps with the stamps of those that pass. A scene that
// fails is left out, so the game checks it at start and says what is wrong there.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/game/GameSetup.h"
#include "platform/scene/JsonFile.h"
#include "platform/scene/SceneLoader.h"

namespace {

std::vector<uint64_t> StampsOfGoodScenes(const std::filesystem::path& assets) {
    std::vector<uint64_t> stamps;
    cadence::RegisterGameTypes();
    const eng::SceneRules& rules = cadence::GameSceneRules();
    if (!eng::CheckSceneRules(rules).empty()) return stamps;
    try {
        for (const auto& name : eng::ReadBuildList(assets / "build.json")) {
            const auto path = assets / "scenes" / (name + ".json");
            try {
                const std::string bytes = eng::ReadTextFile(path);
                if (eng::CheckScene(eng::ParseSceneFile(path, bytes), rules).empty())
                    stamps.push_back(eng::SceneStamp(name, bytes));
            } catch (const std::exception&) {
            }
        }
    } catch (const eng::SceneError&) {
    }
    return stamps;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: cadence_scene_stamps ASSETS_DIR OUTPUT.cpp\n";
        return 2;
    }
    std::ostringstream out;
    out << "// Made by the build (cadence_scene_stamps): the stamps of the shipped scenes that passed the check.\n"
           "#include \"apps/game/ShippedScenes.h\"\n\n"
           "std::span<const std::uint64_t> cadence::ShippedSceneStamps() {\n";
    const auto stamps = StampsOfGoodScenes(argv[1]);
    if (stamps.empty()) {
        out << "    return {};\n";
    } else {
        out << "    static constexpr std::uint64_t kStamps[] = {";
        for (std::size_t i = 0; i < stamps.size(); ++i) {
            char hex[32];
            std::snprintf(hex, sizeof hex, "%s0x%016llxull", i ? ", " : "", static_cast<unsigned long long>(stamps[i]));
            out << hex;
        }
        out << "};\n    return kStamps;\n";
    }
    out << "}\n";
    // Written only when it changes, so a rebuild that leaves the scenes alone compiles nothing again.
    std::ifstream old(argv[2], std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    if (before == out.str()) return 0;
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << out.str();
    return file.good() ? 0 : 1;
}
