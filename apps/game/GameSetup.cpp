#include "apps/game/GameSetup.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "ads/Register.h"
#include "frontend/Register.h"
#include "game_state/SharedState.h"
#include "hud/Register.h"
#include "opponents/Register.h"
#include "platform/adnet/AdSandbox.h"
#include "platform/engine/Media.h"
#include "platform/path/SplinePath.h"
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
    if (const char* env = std::getenv("CADENCE_ASSETS"); env && *env) return env;
    return CADENCE_SOURCE_ASSETS;
}

std::filesystem::path GameOptions::DefaultDataDir() { return eng::DefaultDataDir(); }

void RegisterGameTypes() {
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
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SetupError(path.string() + ": the settings file cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    try {
        eng::Json doc = eng::Json::parse(text.str());
        if (!doc.is_object()) throw SetupError(path.string() + ": the settings must be a JSON object");
        return doc;
    } catch (const eng::Json::parse_error& e) {
        throw SetupError(path.string() + ": " + e.what());
    }
}

void ReportStoreProblem(const std::string& message) { std::cerr << "saved keys: " << message << "\n"; }

std::unique_ptr<eng::StoreBackend> OpenBackend(const GameOptions& options) {
    if (options.openStore) return options.openStore(options.dataDir);
#ifdef __EMSCRIPTEN__
    throw eng::StoreError("no durable store for " + options.dataDir.string() + " in this build");
#else
    return eng::OpenSqliteBackend(options.dataDir, ReportStoreProblem);
#endif
}

}  // namespace

GameSetup::GameSetup(const GameOptions& options) : options_(options) {
    RegisterGameTypes();
    const auto settingsPath =
        options_.settingsFile.empty() ? options_.assetsDir / "settings.json" : options_.settingsFile;
    eng::Json settings = ReadSettings(settingsPath);

    try {
        store_ = options_.dataDir.empty() ? std::make_unique<eng::Store>()
                                          : std::make_unique<eng::Store>(OpenBackend(options_), ReportStoreProblem);
    } catch (const eng::StoreError& e) {
        throw SetupError(std::string("saved keys: ") + e.what());
    }

    engine_ = std::make_unique<eng::Engine>();
    engine_->SetStore(store_.get());
    engine_->SetSettings(std::move(settings));
    engine_->random().Seed(options_.seed);
    ads_ = std::make_unique<eng::AdSandbox>();
    try {
        ads_->Attach(*engine_);
    } catch (const std::exception& e) {
        throw SetupError(settingsPath.string() + ": ads: " + e.what());
    }
    try {
        eng::RegisterSceneFiles(*engine_, options_.assetsDir / "build.json", options_.assetsDir / "scenes",
                                GameSceneRules());
    } catch (const eng::SceneError& e) {
        throw SetupError(e.what());
    }
    eng::UiSystem::Install(*engine_);
}

GameSetup::~GameSetup() {
    // The engine first: its scene's components may still write keys and talk to the ad clients as they go.
    engine_.reset();
    ads_.reset();
    if (store_) {
        try {
            store_->Commit();
        } catch (const eng::StoreError& e) {
            ReportStoreProblem(e.what());
        }
    }
}

}  // namespace cadence
