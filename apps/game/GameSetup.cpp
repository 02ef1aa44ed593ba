/*
 * Brings a game up in a fixed order and takes it down again. The constructor registers the
 * component types, reads the settings, opens the saved keys, and only then makes the engine, which
 * is given the store, settings and seed before the ad sandbox and the scene files are attached to
 * it. Failures of the libraries underneath are turned into SetupError on the way, so a driver has
 * one family to catch. Finish runs the other way: engine, ad sandbox, last commit, store.
 */
#include "apps/game/GameSetup.h"

#include <cstdlib>
#include <set>
#include <iostream>

#include "ads/Register.h"
#include "frontend/Register.h"
#include "game_state/SharedState.h"
#include "hud/Register.h"
#include "opponents/Register.h"
#include "platform/adnet/AdSandbox.h"
#include "platform/engine/Media.h"
#include "platform/path/SplinePath.h"
#include "platform/scene/JsonFile.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "platform/vehicle/BikeController.h"
#include "race/Register.h"
#include "rider/Register.h"

#ifndef CADENCE_SOURCE_ASSETS
#define CADENCE_SOURCE_ASSETS "assets"
#endif

namespace cadence {

std::filesystem::path GameOptions::DefaultAssetsDir() {
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("CADENCE_ASSETS"); env && *env) return env;
    return CADENCE_SOURCE_ASSETS;
}

std::filesystem::path GameOptions::DefaultDataDir() {
    try {
        return eng::DefaultDataDir();
    } catch (const eng::StoreError& e) {
        throw SetupError(e.what());
    }
}

void RegisterGameTypes() {
    // The static's initialiser runs once however often this is called, so no type is registered
    // twice.
    static const bool done = [] {
        eng::RegisterMediaComponents();
        eng::RegisterUiComponents();
        eng::RegisterVehicleComponents();
        eng::RegisterPathComponents();
        RegisterRaceComponents();
        RegisterRiderComponents();
        RegisterOpponentsComponents();
        RegisterFrontendComponents();
        RegisterAdsComponents();
        RegisterHudComponents();
        game_state::RegisterSharedState();
        return true;
    }();
    (void)done;
}

namespace {

eng::Json ReadSettings(const std::filesystem::path& path) {
    try {
        eng::Json doc = eng::ReadJsonFile(path);
        if (!doc.is_object()) throw SetupError(path.string() + ": the settings must be a JSON object");
        return doc;
    } catch (const eng::JsonFileError& e) {
        // A problem that starts with "line " lies inside the text and follows the path directly;
        // others, about the file as a whole, need the words "the settings file" to read as a
        // sentence.
        const bool inTheText = e.problem.starts_with("line ");
        throw SetupError(e.path + (inTheText ? ": " : ": the settings file ") + e.problem);
    }
}

// The store's messages name their subject themselves.
constexpr std::string_view kStorePrefix = "saved keys: ";
void ReportStoreProblem(const std::string& message) { std::cerr << message << "\n"; }

// The keys as saved, for a run that writes none; counts the keys the run changed, to say so at the end.
class UnsavedBackend final : public eng::StoreBackend {
public:
    UnsavedBackend(std::vector<std::pair<std::string, Value>> rows, std::shared_ptr<std::size_t> changed)
        : rows_(std::move(rows)), changed_(std::move(changed)) {}
    // Gives the rows away, so a second call would find none.
    std::vector<std::pair<std::string, Value>> LoadAll() override { return std::move(rows_); }
    void WriteBatch(const std::vector<std::pair<std::string, Value>>& batch) override {
        // A set, so a key written in three batches counts once; one changed and then put back
        // still counts.
        for (const auto& [key, value] : batch) keys_.insert(key);
        *changed_ = keys_.size();
    }

private:
    std::vector<std::pair<std::string, Value>> rows_;
    std::shared_ptr<std::size_t> changed_;
    std::set<std::string> keys_;
};

std::unique_ptr<eng::StoreBackend> OpenBackend(const GameOptions& options, std::shared_ptr<std::size_t> unsaved) {
    // A driver's own opener wins over withoutSaving, and the count of unsaved keys then stays 0.
    if (options.openStore) return options.openStore(options.dataDir);
#ifdef __EMSCRIPTEN__
    throw eng::StoreError("saved keys: no durable store for " + options.dataDir.string() + " in this build");
#else
    if (options.withoutSaving)
        return std::make_unique<UnsavedBackend>(eng::ReadSavedKeys(options.dataDir, ReportStoreProblem),
                                                std::move(unsaved));
    return eng::OpenSqliteBackend(options.dataDir, ReportStoreProblem,
                                  options.throwawayDataDir ? eng::Durability::ThroughKill
                                                           : eng::Durability::ThroughPowerCut);
#endif
}

}  // namespace

GameSetup::GameSetup(const GameOptions& options) : options_(options) {
    RegisterGameTypes();
    const auto settingsPath =
        options_.settingsFile.empty() ? options_.assetsDir / "settings.json" : options_.settingsFile;
    eng::Json settings = ReadSettings(settingsPath);

    try {
        // An opener is used even when dataDir is empty; with neither, the store has no backend and
        // lives in memory.
        const bool durable = options_.openStore || !options_.dataDir.empty();
        store_ = durable ? std::make_unique<eng::Store>(OpenBackend(options_, unsavedChanges_), ReportStoreProblem)
                         : std::make_unique<eng::Store>();
    } catch (const eng::DataDirInUse& e) {
        // Caught ahead of StoreError to keep its own type, by which a driver picks its exit
        // status.
        throw DataDirInUseError(e.what());
    } catch (const eng::StoreError& e) {
        throw SetupError(e.what());
    }

    engine_ = std::make_unique<eng::Engine>();
    engine_->SetStore(store_.get());
    engine_->SetSettings(std::move(settings));
    engine_->random().Seed(options_.seed);
    ads_ = std::make_unique<eng::AdSandbox>();
    try {
        // Comes after SetSettings, and a failure is reported against the settings file.
        ads_->Attach(*engine_);
    } catch (const std::exception& e) {
        throw SetupError(settingsPath.string() + ": " + e.what());
    }
    try {
        eng::RegisterSceneFiles(*engine_, options_.assetsDir / "build.json", options_.assetsDir / "scenes",
                                GameSceneRules(), options_.checkedScenes, options_.packedScenes);
    } catch (const eng::SceneError& e) {
        throw SetupError(e.what());
    }
    eng::UiSystem::Install(*engine_);
}

GameSetup::~GameSetup() { Finish(); }

std::size_t GameSetup::Finish() {
    // A repeated call returns 0 whatever the first one returned, so the driver must keep the first
    // result. This also makes the destructor harmless after an explicit Finish.
    if (finished_) return 0;
    finished_ = true;
    // The engine first: its scene's components may still write keys and talk to the ad clients as they go.
    engine_.reset();
    ads_.reset();
    if (!store_) return 0;
    // Must follow the two resets above, or keys written while the components go would miss this
    // commit.
    const std::size_t lost = store_->CommitBeforeExit();
    if (lost > 0) {
        std::string_view why = store_->lastFailure();
        // The message below opens with the same words, which would otherwise appear twice.
        if (why.starts_with(kStorePrefix)) why.remove_prefix(kStorePrefix.size());
        ReportStoreProblem("saved keys: " + std::to_string(lost) + (lost == 1 ? " changed key could not be saved and is lost: "
                                                                              : " changed keys could not be saved and are lost: ") +
                           std::string(why));
    }
    else if (options_.withoutSaving && *unsavedChanges_ > 0)
        ReportStoreProblem("saved keys: this run was asked not to save; " + std::to_string(*unsavedChanges_) +
                           (*unsavedChanges_ == 1 ? " changed key is left unsaved" : " changed keys are left unsaved"));
    // Last, since the failure text is read from the store above.
    store_.reset();
    return lost;
}

}  // namespace cadence
