/*
 * Starts the windowed game by handing RunWindowWith a factory that turns the parsed window options
 * into a GameSetup wrapped as a WindowGame. The factory runs after the command line is read and
 * before a window opens, and the setup then lives as long as the wrapper.
 */
#include "apps/Commands.h"
#include "apps/game/GameSetup.h"
#include "apps/game/ShippedScenes.h"
#include "apps/window/WindowApp.h"

namespace {

class SetupGame : public window::WindowGame {
public:
    explicit SetupGame(const cadence::GameOptions& o) : setup_(o) {}
    eng::Engine& engine() override { return setup_.engine(); }
    // A positive result from the setup becomes an exit status of its own; anything else counts as
    // success.
    int Finish() override { return setup_.Finish() > 0 ? kExitProgressLost : 0; }

private:
    cadence::GameSetup setup_;
};

}  // namespace

int RunWindow(int argc, char** argv) {
    return window::RunWindowWith(argc, argv, [](const window::WindowOptions& w) -> std::unique_ptr<window::WindowGame> {
        cadence::GameOptions o;
        o.checkedScenes = cadence::ShippedSceneStamps();
        o.packedScenes = cadence::ShippedSceneDocs();
        // The user's own directory is looked for only when none was given.
        o.dataDir = w.dataDirGiven ? std::filesystem::path(w.dataDir) : cadence::GameOptions::DefaultDataDir();
        // Left alone when no file was named, so GameOptions keeps its own default.
        if (!w.settings.empty()) o.settingsFile = w.settings;
        o.seed = w.seed;
        o.withoutSaving = w.noSave;
        try {
            return std::make_unique<SetupGame>(o);
        } catch (const cadence::DataDirInUseError& e) {
            // Rethrown as CannotStart so that RunWindowWith can print the advice and exit with
            // this particular status.
            throw window::CannotStart(std::string(e.what()) +
                                          "; close it first, or start this one with --no-save to play without saving",
                                      kExitDataDirInUse);
        }
    });
}
