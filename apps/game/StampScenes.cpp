// A step of the build: `cadence_scene_stamps ASSETS_DIR OUTPUT.cpp` checks the scenes of the build list as the game
// does at start and writes the definitions of ShippedSceneStamps, with the stamps of those that pass, and of
// ShippedSceneDocs, with their parsed documents laid out as arrays that a load reads in place. A scene that fails is
// left out, so the game checks it at start and says what is wrong there.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "apps/game/GameSetup.h"
#include "platform/scene/JsonFile.h"
#include "platform/scene/SceneLoader.h"

namespace {

struct GoodScene {
    uint64_t stamp;
    eng::JsonDoc doc;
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
                eng::SceneFile file = eng::ParseSceneFile(path, bytes);
                if (eng::CheckScene(file, rules).empty()) stamps.push_back({eng::SceneStamp(name, bytes), std::move(file.doc)});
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

// A list of a document as an array of its own type named `name`, each entry written by `entry`; an empty list is
// an empty span, as no array may be empty.
template <class T, class Entry>
void WriteList(std::ostream& out, const char* type, const std::string& name, std::span<const T> list, Entry entry) {
    if (list.empty()) {
        out << "constexpr std::span<const " << type << "> " << name << ";\n";
        return;
    }
    out << "constexpr " << type << " " << name << "[] = {";
    for (std::size_t i = 0; i < list.size(); ++i) {
        out << (i % 8 ? " " : "\n    ");
        entry(list[i]);
        out << ",";
    }
    out << "};\n";
}

// The document's lists as arrays of the types that read them (so they are read where they stand), its text as words.
void WriteDoc(std::ostream& out, const eng::JsonDoc& doc, std::size_t i) {
    const auto& lists = doc.lists();
    const std::string n = std::to_string(i);
    WriteList(out, "eng::JsonDoc::Node", "kNodes" + n, lists.nodes, [&](const eng::JsonDoc::Node& node) {
        out << "{" << node.count << ", " << node.at << ", 0x" << std::hex << node.bits << std::dec << ", K("
            << static_cast<int>(node.kind) << ")}";
    });
    WriteList(out, "std::size_t", "kItems" + n, lists.items, [&](std::size_t item) { out << item; });
    WriteList(out, "eng::JsonDoc::Member", "kMembers" + n, lists.members, [&](const eng::JsonDoc::Member& m) {
        out << "{" << m.keyAt << ", " << m.keyLength << ", " << m.node << "}";
    });
    if (lists.text.empty()) {
        out << "constexpr std::uint64_t kText" << n << "[1] = {};\n";
    } else {
        out << "constexpr std::uint64_t kText" << n << "[] = ";
        WriteWords(out, lists.text);
        out << ";\n";
    }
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
           "#include \"apps/game/ShippedScenes.h\"\n\n";
    const auto scenes = GoodScenes(argv[1]);
    std::vector<std::string> stamps;
    for (const auto& scene : scenes) {
        char hex[32];
        std::snprintf(hex, sizeof hex, "0x%016llxull", static_cast<unsigned long long>(scene.stamp));
        stamps.push_back(hex);
    }
    if (scenes.empty()) {
        out << "std::span<const std::uint64_t> cadence::ShippedSceneStamps() {\n    return {};\n}\n\n"
               "std::span<const eng::PackedScene> cadence::ShippedSceneDocs() {\n    return {};\n}\n";
    } else {
        out << "namespace {\nusing K = eng::JsonView::Kind;\n";
        for (std::size_t i = 0; i < scenes.size(); ++i) WriteDoc(out, scenes[i].doc, i);
        out << "}  // namespace\n\n";
        out << "std::span<const std::uint64_t> cadence::ShippedSceneStamps() {\n";
        out << "    static constexpr std::uint64_t kStamps[] = {";
        for (std::size_t i = 0; i < stamps.size(); ++i) out << (i ? ", " : "") << stamps[i];
        out << "};\n    return kStamps;\n}\n\n";
        out << "std::span<const eng::PackedScene> cadence::ShippedSceneDocs() {\n";
        out << "    static const eng::PackedScene kDocs[] = {";
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            const auto n = std::to_string(i);
            out << (i ? ",\n        " : "") << "{" << stamps[i] << ", {kNodes" << n << ", kItems" << n << ", kMembers" << n
                << ", {reinterpret_cast<const char*>(kText" << n << "), " << scenes[i].doc.lists().text.size() << "}}}";
        }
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
