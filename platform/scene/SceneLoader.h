#pragma once
// Scenes as data. A scene file (assets/scenes/<Name>.json) lists objects:
//
//   {"objects": [
//     {"name": "MainMenu", "tag": "Untagged", "active": true,
//      "transform": {"position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//      "components": [{"type": "MainMenu_Script", "enabled": true, "settings": {"CoinsText": "MainMenu/Coins"}}],
//      "children": [ ...objects... ]}]}
//
// Every key but "name" may be left out (defaults: tag "Untagged", active, identity transform, enabled, no
// settings); a "comment" key is allowed at the top, on an object and on a component. Rotation is Euler degrees.
// Settings are the component's registered fields; a reference to an object or a component is an object path
// (ObjectPath.h) that must match exactly one object of the scene. A handler list (a Button's "onClick", a UI
// element's "onPress" and "onRelease") is a list of {"target", "component", "method"[, "argument"]}, run in its
// order, each to the end, every time: two handlers on one button are two calls in that order.
// Building runs two passes, objects and components first, then settings, so references may point anywhere.
// Every problem found is reported, each with the file, the object path and what is wrong.
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/JsonDoc.h"
#include "platform/scene/PackedScene.h"

namespace eng {

struct SceneProblem {
    std::string file;
    std::string object;  // path of the object; empty for the file as a whole
    std::string message;
    std::string Text() const;  // "file: object: message"
};

class SceneError : public std::runtime_error {
public:
    explicit SceneError(std::vector<SceneProblem> problems);
    const std::vector<SceneProblem>& problems() const { return problems_; }

private:
    std::vector<SceneProblem> problems_;
};

// What a game needs of its scenes beyond the file format and the demands its components declare on their fields
// (TypeBuilder::Required, AtLeast): the objects its code finds by name or tag. Each rule names the scenes it
// applies to (none: every scene).
struct SceneRules {
    struct Object {
        std::vector<std::string> scenes;
        std::string name;                     // empty: some object with the tag and components below
        std::string tag;                      // empty: any tag
        std::vector<std::string> components;  // types it must carry
        bool activeAtStart = true;            // it must be shown in the tree when the scene starts
        bool unique = true;                   // no other object may carry the name
    };
    std::vector<Object> objects;
};

struct SceneFile {
    std::string name;  // the scene's name: the file name without ".json"
    std::string path;  // as given, for messages
    JsonDoc doc;
};

// Reads and parses a scene file; a syntax error names the line and column.
SceneFile ReadSceneFile(const std::filesystem::path& path);

// Parses the bytes of the scene file at `path` (named in messages).
SceneFile ParseSceneFile(const std::filesystem::path& path, std::string_view bytes);

// A hash of a scene's name and the bytes of its file: what decides whether the scene passes CheckScene, beside the
// rules and the components registered. A build that checked a scene can record its stamp, so that a game built
// with the same code need not check the same bytes again. Any edit to the file, or another name, changes it.
uint64_t SceneStamp(std::string_view name, std::string_view bytes);

// Builds the file's objects into `scene` and returns every problem found (the scene is unusable unless empty).
std::vector<SceneProblem> BuildSceneObjects(const SceneFile& file, Scene& scene, const SceneRules& rules);

// The problems of a file, found by building it into a scratch engine where nothing wakes.
std::vector<SceneProblem> CheckScene(const SceneFile& file, const SceneRules& rules);

// The build list: {"scenes": ["Menu", "GamePlay", "GamePlay1"]}, index 0 first.
std::vector<std::string> ReadBuildList(const std::filesystem::path& path);

// The rules' own faults: a component named that no folder registered (a misspelling would fail every scene).
std::vector<SceneProblem> CheckSceneRules(const SceneRules& rules);

// Checks the rules, reads the build list and every scene it names from `sceneDir`, checks them all, and registers
// them with the engine. Throws SceneError listing every problem of every file, before anything is registered.
// `checked` holds the stamps of scenes known to pass CheckScene with these rules and this build's components: such
// a scene is only read at start (its bytes are kept, so a later edit of the file changes nothing), and parsed when
// it is first loaded, unless `packed` holds its document for the same stamp, which is then read in place. Every
// other scene is checked in full. A scene stays parsed once loaded.
void RegisterSceneFiles(Engine& engine, const std::filesystem::path& buildList, const std::filesystem::path& sceneDir,
                        const SceneRules& rules, std::span<const uint64_t> checked = {},
                        std::span<const PackedScene> packed = {});

}  // namespace eng
