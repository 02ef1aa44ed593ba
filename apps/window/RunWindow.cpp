#include "apps/Commands.h"
#include "apps/game/GameSetup.h"
#include "apps/window/WindowApp.h"

namespace {

class SetupGame : public window::WindowGame {
public:
    explicit SetupGame(const cadence::GameOptions& o) : setup_(o) {}
    eng::Engine& engine() override { return setup_.engine(); }

private:
    cadence::GameSetup setup_;
};

}  // namespace

int RunWindow(int argc, char** argv) {
    return window::RunWindowWith(argc, argv, [](const window::WindowOptions& w) -> std::unique_ptr<window::WindowGame> {
        cadence::GameOptions o;
        if (w.dataDirGiven) o.dataDir = w.dataDir;
        if (!w.settings.empty()) o.settingsFile = w.settings;
        o.seed = w.seed;
        return std::make_unique<SetupGame>(o);
    });
}
