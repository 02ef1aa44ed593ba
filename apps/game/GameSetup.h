#pragma once
// Everything a driver (the window, the browser page, the simulator, the balance runner) does to make the game
// runnable, and nothing it does to run frames: the components registered, the scenes read and checked from
// their files, the settings loaded, the saved keys opened, the ad sandbox attached, the UI's press handling
// installed. While ads().suspended() a full-screen ad is on show and the driver runs no frames.
//
//   cadence::GameOptions options;                  // defaults: the source tree's assets, keys in memory only
//   options.dataDir = "/tmp/fresh";                // or GameOptions::DefaultDataDir(), the user's
//   cadence::GameSetup game(options);              // throws cadence::SetupError (bad scene, settings, store)
//   game.engine().LoadScene(0);                    // when the driver is ready for the first frame
//   while (...) game.engine().Frame();             // the driver's loop; the store commits at each frame's end
//   if (game.Finish() > 0) return kExitProgressLost;  // the last commit; how many changed keys it could not save
//
// A data directory belongs to one running game at a time: a second one gets DataDirInUseError, unless it runs
// without saving. The engine, the store and the settings live until Finish (or the GameSetup's end).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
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

// Another running game owns the data directory; the driver says so and exits with a status of its own.
struct DataDirInUseError : SetupError {
    using SetupError::SetupError;
};

struct GameOptions {
    // Holds build.json, scenes/ and settings.json.
    std::filesystem::path assetsDir = DefaultAssetsDir();
    // The settings file; empty: assetsDir/settings.json.
    std::filesystem::path settingsFile;
    // Where the saved keys are kept; empty: keep them in memory only (nothing survives the run).
    std::filesystem::path dataDir;
    // Read the keys saved in dataDir but write none, and take no lock: a second game beside the one that
    // owns the directory.
    bool withoutSaving = false;
    // dataDir is thrown away when the run ends (the simulator's fresh folder): its commits need outlive only a
    // killed process, not a power cut, so none waits on the disk.
    bool throwawayDataDir = false;
    uint64_t seed = 1;
    // Stamps of scenes known to pass the game's scene check (eng::SceneStamp; a driver passes ShippedSceneStamps()):
    // those are not checked again at start. Empty: every scene is checked.
    std::span<const std::uint64_t> checkedScenes;
    // Documents of checked scenes parsed by the build (a driver passes ShippedSceneDocs()): a scene whose file still
    // has the stamp of one is read from it in place instead of parsed when it is loaded (the arrays must outlive the
    // game).
    std::span<const eng::PackedScene> packedScenes;
    // Opens the durable side of the saved keys in `dataDir` (whenever the driver sets it, with or without a dataDir);
    // empty: the SQLite file of platform/store (not in the web build, whose driver passes its browser-storage
    // backend here).
    std::function<std::unique_ptr<eng::StoreBackend>(const std::filesystem::path& dataDir)> openStore;

    // $CADENCE_ASSETS, else the assets folder of the source tree the program was built from.
    static std::filesystem::path DefaultAssetsDir();
    // $XDG_DATA_HOME/cadence, else ~/.local/share/cadence; throws SetupError when the user has neither. Worked
    // out only by a driver that was given no data directory.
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
    // Ends the game: the engine and the ad sandbox go (their components may still write keys), then the last
    // commit is tried. Returns how many changed keys could not be saved, after saying so; 0 when all are kept.
    // Nothing but options() may be used afterwards. The destructor does this when the driver did not.
    std::size_t Finish();

private:
    GameOptions options_;
    std::unique_ptr<eng::Store> store_;
    std::unique_ptr<eng::AdSandbox> ads_;
    std::unique_ptr<eng::Engine> engine_;
    std::shared_ptr<std::size_t> unsavedChanges_ = std::make_shared<std::size_t>(0);  // when withoutSaving
    bool finished_ = false;
};

}  // namespace cadence
