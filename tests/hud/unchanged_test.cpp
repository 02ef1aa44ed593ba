// The presentation reads the game and writes none of it: a scripted run through the menus, a won race and a
// lost one ends with the same saved keys, shared values, log lines and result whether the presentation
// components run or are switched off in every scene.
#include <fstream>
#include <set>
#include <sstream>

#include "platform/engine/Statics.h"
#include "platform/store/Store.h"
#include "tests/hud/HudGame.h"

namespace {

namespace fs = std::filesystem;
using hud_test::HudGame;

const std::set<std::string> kPresentation = {"RaceStanding", "PedalMeterLook", "CountdownEcho", "FinishBanner",
                                             "RaceWonDetails", "PaceFeel", "ShopCard", "PurchaseNote",
                                             "ControlChoiceNote", "KeyHint"};

// Every presentation component of the objects (and their children) switched off.
int SwitchOff(eng::Json& objects) {
    int off = 0;
    for (auto& o : objects) {
        if (o.contains("components"))
            for (auto& c : o["components"])
                if (kPresentation.count(c.value("type", ""))) {
                    c["enabled"] = false;
                    ++off;
                }
        if (o.contains("children")) off += SwitchOff(o["children"]);
    }
    return off;
}

// A copy of the shipped assets without the presentation at work.
fs::path AssetsWithoutPresentation(const fs::path& dir) {
    const fs::path from = CADENCE_ASSETS_DIR;
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    fs::copy_file(from / "build.json", dir / "build.json");
    fs::copy_file(from / "settings.json", dir / "settings.json");
    int off = 0;
    for (const auto& entry : fs::directory_iterator(from / "scenes")) {
        std::ifstream in(entry.path());
        eng::Json scene = eng::Json::parse(in);
        off += SwitchOff(scene["objects"]);
        std::ofstream(dir / "scenes" / entry.path().filename()) << scene.dump();
    }
    EXPECT_GT(off, 10) << "the shipped scenes hold the presentation components";
    return dir;
}

// What the run leaves: every saved key, every shared value, the game's log and where it ended.
std::string Outcome(HudGame& g) {
    std::ostringstream out;
    for (const auto& [key, v] : g.game.store().Entries())
        out << "key " << key << "=" << (v.type == eng::StoreBackend::Value::Type::Int ? std::to_string(v.i) : eng::LogFloat(v.f))
            << "\n";
    for (const auto& [name, ref] : eng::Statics::Global().all()) out << "static " << name << "=" << *eng::Statics::Global().Read(name) << "\n";
    for (const auto& line : g.game.engine().log().lines()) out << "log " << line << "\n";
    out << "scene " << g.Ask("scene") << "\n";
    return out.str();
}

std::string PlayedThrough(const fs::path& assets) {
    game_state::ResetSharedState();
    HudGame g(assets);
    for (const char* line : {
             "frames 1", "click ControlOpen", "click ControlPanel/swap", "click MainMenu/Play",
             "click PlayerSelection/Next", "frames 1", "click PlayerSelection/Buy", "click RiderBuyFailed/buyBack", "wait 0.1",
             "click PlayerSelection/Previous", "click PlayToBike", "click BikeSelection/Play", "wait 1.1",
             "click QuickRace", "until scene GamePlay within 5", "until active Hud true within 6",
             "press GamePlayPanel/Swap", "wait 2", "release GamePlayPanel/Swap", "tapping 14",
             "until static GuiController.missionComplete true within 250",
             "until active MissionCompletePanel true within 1", "wait 2", "click MissionCompletePanel/Next",
             "until static GuiController.missionComplete false within 5", "until active Hud true within 6",
             "tapping 0", "until static GuiController.gameOver true within 300", "wait 1",
             "click GameOverPanel/Menu", "until scene Menu within 5", "frames 5"}) {
        g.Run(line);
        if (::testing::Test::HasFatalFailure()) return "failed at " + std::string(line);
    }
    const std::string outcome = Outcome(g);
    game_state::ResetSharedState();
    return outcome;
}

TEST(Presentation, ChangesNoSavedKeySharedValueOrResult) {
    const std::string with = PlayedThrough(CADENCE_ASSETS_DIR);
    const std::string without = PlayedThrough(AssetsWithoutPresentation(fs::temp_directory_path() / "cadence-hud-off"));
    EXPECT_NE(with.find("key TotalCoins="), std::string::npos) << with;
    EXPECT_NE(with.find("log GameOver"), std::string::npos) << "the second race was lost";
    EXPECT_NE(with.find("key SelectLevel=1"), std::string::npos) << "the first race was won";
    EXPECT_EQ(with, without);
}

}  // namespace
