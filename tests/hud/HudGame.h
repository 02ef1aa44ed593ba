#pragma once
// The shipped game driven through the command language, as the simulator drives it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "apps/commands/HeadlessHost.h"
#include "apps/commands/Session.h"
#include "apps/game/GameSetup.h"
#include "game_state/SharedState.h"
#include "platform/store/Store.h"

namespace hud_test {

inline cadence::GameOptions Options(const std::filesystem::path& assets = CADENCE_ASSETS_DIR) {
    cadence::GameOptions o;
    o.assetsDir = assets;
    o.dataDir.clear();
    return o;
}

class HudGame {
public:
    explicit HudGame(const std::filesystem::path& assets = CADENCE_ASSETS_DIR)
        : game(Options(assets)), host(game.engine(), game.ads()), session(host) {
        cmd::FillNothing(game.ads());
    }
    // Runs one line of the language; a failure names the line.
    void Run(const std::string& line) {
        const cmd::Reply r = session.Run(line);
        ASSERT_TRUE(r.ok()) << line << ": " << r.Text();
    }
    std::string Ask(const std::string& query) { return session.Run("print " + query).Text(); }

    cadence::GameSetup game;
    cmd::HeadlessHost host;
    cmd::Session session;
};

}  // namespace hud_test
