#pragma once
// Everything a driver (the window, the browser page, the simulator, the balance runner) does to make the game
// runnable, and nothing it does to run frames: the components registered, the scenes read and checked from
// their files, the settings loaded, the saved keys opened, the ad sandbox attached, the UI's press handling
// installed. While ads().suspended() a full-screen ad is on show and the driver runs no frames.
//
//   cadence::GameOptions options;                  // defaults: the source tree's assets, the user's data dir
//   options.dataDir = "/tmp/fresh";
//   cadence::GameSetup game(options);              // throws cadence::SetupError (bad scene, settings, store)
//   game.engine().LoadScene(0);                    // when the driver is ready for the first frame
//   while (...) game.engine().Frame();             // the driver's loop; the store commits at each frame's end
//
// The engine, the store and the settings live as long as the GameSetup; destroying it commits the store.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/scene/SceneLoader.h"

namespace eng {
class Store;
class StoreBackend;
class AdSandbox;
}

namespace cadence {

// A reason the game cannot start; what() is the message for the player or the developer, one line per problem.
struct SetupError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct GameOptions {
    // Holds build.json, scenes/ and settings.json.
    std::filesystem::path assetsDir = DefaultAssetsDir();
    // The settings file; empty: assetsDir/settings.json.
    std::filesystem::path settingsFile;
    // Where the saved keys are kept; empty: keep them in memory only (nothing survives the run).
    std::filesystem::path dataDir = DefaultDataDir();
    uint64_t seed = 1;
    // Opens the durable side of the saved keys in `dataDir`; empty: the SQLite file of platform/store (not in the
    // web build, whose driver passes its browser-storage backend here).
    std::function<std::unique_ptr<eng::StoreBackend>(const std::filesystem::path& dataDir)> openStore;

    // $CADENCE_ASSETS, else the assets folder of the source tree the program was built from.
    static std::filesystem::path DefaultAssetsDir();
    // $XDG_DATA_HOME/cadence, else ~/.local/share/cadence.
    static std::filesystem::path DefaultDataDir();
};

// Registers every component type of the game with the engine's type registry (harmless to call twice).
void RegisterGameTypes();

// The game's demands on its scenes beyond the file format and its components' own field demands: the objects its
// components find by name or tag.
const eng::SceneRules& GameSceneRules();

class GameSetup {
public:
    explicit GameSetup(const GameOptions& options);
    ~GameSetup();
    GameSetup(const GameSetup&) = delete;
    GameSetup& operator=(const GameSetup&) = delete;

    eng::Engine& engine() { return *engine_; }
    eng::Store& store() { return *store_; }
    // The ad networks' sandbox, attached to the engine: the driver shows its overlay and ends it as the player does.
    eng::AdSandbox& ads() { return *ads_; }
    const GameOptions& options() const { return options_; }

private:
    GameOptions options_;
    std::unique_ptr<eng::Store> store_;
    std::unique_ptr<eng::AdSandbox> ads_;
    std::unique_ptr<eng::Engine> engine_;
};

}  // namespace cadence
