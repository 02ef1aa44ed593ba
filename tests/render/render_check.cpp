// Plays through the real window under a virtual display: clicks where the UI says its buttons are (with
// xdotool, as a player would), taps, and saves pictures of the main menu, a shop, the countdown, the race and
// the race-won screen, failing on a blank or uniform picture or a UI element that was not drawn; and records a
// session played with real input, to replay it headless.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unordered_set>

#include "platform/engine/Log.h"
#include "platform/store/Store.h"
#include "tests/render/WindowDriver.h"

namespace {

using render_check::WindowDriver;

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// A picture a player can see something in: many colours, none covering nearly all of it.
void ExpectRealPicture(WindowDriver& w, const std::string& name) {
    const std::string path = Env("RENDER_SHOTS_DIR") + "/" + name + ".png";
    const std::string reply = w.Ask("screenshot " + path);
    ASSERT_EQ(reply.rfind("screenshot ", 0), 0u) << name << ": " << reply;
    int width = 0, height = 0, channels = 0;
    unsigned char* px = stbi_load(path.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(px, nullptr) << path << " is not a readable PNG";
    std::unordered_set<uint32_t> colours;
    std::unordered_map<uint32_t, std::size_t> counts;
    for (int i = 0; i < width * height; ++i) {
        const uint32_t c = (uint32_t{px[i * 3]} << 16) | (uint32_t{px[i * 3 + 1]} << 8) | px[i * 3 + 2];
        ++counts[c];
    }
    stbi_image_free(px);
    std::size_t top = 0;
    for (auto& [c, n] : counts) top = std::max(top, n);
    EXPECT_EQ(width, 1280) << name;
    EXPECT_EQ(height, 720) << name;
    EXPECT_GE(counts.size(), 64u) << name << ": too few colours, the picture is blank";
    EXPECT_LT(static_cast<double>(top) / (width * height), 0.85) << name << ": one colour covers the picture";
}

void ExpectDrawn(WindowDriver& w, const std::string& path, bool text = true) {
    const std::string reply = w.Ask("drawn " + path);
    ASSERT_EQ(reply.rfind("drawn glyphs=", 0), 0u) << path << " was not drawn: " << reply;
    if (text) EXPECT_EQ(reply.find("glyphs=0 "), std::string::npos) << path << " shows no text: " << reply;
    else EXPECT_NE(reply.find("filled=1"), std::string::npos) << path << " is not filled: " << reply;
}

// Clicks the middle of a rectangle the window reported ("rect X Y W H"), through the X server.
void ClickRect(WindowDriver& w, const std::string& reply) {
    std::istringstream in(reply);
    std::string word;
    int x = 0, y = 0, width = 0, height = 0;
    in >> word >> x >> y >> width >> height;
    ASSERT_EQ(word, "rect") << reply;
    ASSERT_TRUE(WindowDriver::XClick(x + width / 2, y + height / 2)) << "xdotool failed";
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_EQ(w.Ask("frames 3"), "ok");
}

void ClickOn(WindowDriver& w, const std::string& path) { ClickRect(w, w.Ask("rect " + path)); }

// Clicks each object in turn once it is shown, as a player goes through the menus.
void ClickInTurn(WindowDriver& w, std::initializer_list<const char*> paths) {
    for (const char* path : paths) {
        ASSERT_EQ(w.Ask(std::string("until active ") + path + " 5"), "ok") << path;
        ClickOn(w, path);
    }
}

// The colour of a pixel of a saved picture.
std::array<int, 3> PixelAt(const std::string& name, int x, int y) {
    const std::string path = Env("RENDER_SHOTS_DIR") + "/" + name + ".png";
    int width = 0, height = 0, channels = 0;
    unsigned char* px = stbi_load(path.c_str(), &width, &height, &channels, 3);
    std::array<int, 3> c{-1, -1, -1};
    if (px && x >= 0 && y >= 0 && x < width && y < height)
        for (int k = 0; k < 3; ++k) c[static_cast<std::size_t>(k)] = px[(y * width + x) * 3 + k];
    stbi_image_free(px);
    return c;
}

// A point just inside the left edge of an object's rectangle, clear of its centred label.
std::pair<int, int> LeftInside(WindowDriver& w, const std::string& path) {
    std::istringstream in(w.Ask("rect " + path));
    std::string word;
    int x = 0, y = 0, width = 0, height = 0;
    in >> word >> x >> y >> width >> height;
    return {x + 12, y + height / 2};
}

// Under CI (CADENCE_NO_SKIPS) a check that cannot run is a failure: a skip there would pass unseen.
bool NoSkips() {
    const std::string v = Env("CADENCE_NO_SKIPS");
    return !v.empty() && v != "0";
}
#define SKIP_OR_FAIL(why)                                                     \
    do {                                                                      \
        if (NoSkips()) GTEST_FAIL() << why << " (CADENCE_NO_SKIPS is set)"; \
        else GTEST_SKIP() << why;                                            \
    } while (false)

class RenderCheck : public ::testing::Test {
protected:
    void SetUp() override {
        if (Env("DISPLAY").empty()) SKIP_OR_FAIL("needs a display: run under xvfb-run");
        std::filesystem::create_directories(Env("RENDER_SHOTS_DIR"));
    }
};

TEST_F(RenderCheck, StandInGameFromMenuToRaceWon) {
    const std::string data = Env("RENDER_SHOTS_DIR") + "/demo-data";
    WindowDriver w(Env("RENDER_DEMO_WINDOW"), {"--size", "1280x720", "--data-dir", data, "--seed", "7", "--no-vsync"});
    ASSERT_TRUE(w.ready()) << "the window never showed its first frame";
    ASSERT_EQ(w.Ask("freeze on"), "ok");
    ASSERT_EQ(w.Ask("frames 5"), "ok");
    ExpectRealPicture(w, "1-main-menu");
    ExpectDrawn(w, "MainMenu/Title");
    ExpectDrawn(w, "MainMenu/CoinsText");
    ExpectDrawn(w, "MainMenu/PlayLabel");
    // Every button is reported with its place and whether it can be pressed.
    ASSERT_EQ(w.Ask("buttons").rfind("button ", 0), 0u);
    std::string all, line;
    while ((line = w.ReadLine(10)) != "end" && !line.empty()) all += line + "\n";
    EXPECT_NE(all.find(" 0 Canvas/MainMenu/Locked"), std::string::npos) << all;
    // A button that cannot be pressed is greyed out; one that can keeps its colour (green for Play).
    const auto [lx, ly] = LeftInside(w, "MainMenu/Locked");
    const auto locked = PixelAt("1-main-menu", lx, ly);
    EXPECT_LT(std::abs(locked[0] - locked[1]) + std::abs(locked[1] - locked[2]), 30)
        << "Locked: " << locked[0] << "," << locked[1] << "," << locked[2];
    const auto [px, py] = LeftInside(w, "MainMenu/Play");
    const auto play = PixelAt("1-main-menu", px, py);
    EXPECT_GT(play[1], play[0] + 60) << "Play: " << play[0] << "," << play[1] << "," << play[2];

    ClickOn(w, "MainMenu/Shop");
    ASSERT_EQ(w.Ask("until active Shop/ShopPanel 5"), "ok");
    ASSERT_EQ(w.Ask("frames 2"), "ok");
    ExpectRealPicture(w, "2-shop");
    ExpectDrawn(w, "Shop/Heading");
    ExpectDrawn(w, "Shop/Price");

    ClickOn(w, "Shop/Play");
    ASSERT_EQ(w.Ask("until scene Race 20"), "ok");
    ASSERT_EQ(w.Ask("frames 40"), "ok");
    ExpectRealPicture(w, "3-countdown");
    const std::string gui = w.Ask("gui");
    EXPECT_TRUE(gui == "gui 3" || gui == "gui 2") << gui;

    ASSERT_EQ(w.Ask("tapping 10"), "ok");
    ASSERT_EQ(w.Ask("wait 6"), "ok");
    ExpectRealPicture(w, "4-race");
    ExpectDrawn(w, "HUD/Lapcounter");
    ExpectDrawn(w, "PedalBar/Segment0", false);

    ASSERT_EQ(w.Ask("warp 8"), "ok");
    ASSERT_EQ(w.Ask("until active MissionComplete 200", 300), "ok");
    ASSERT_EQ(w.Ask("warp 1"), "ok");
    ASSERT_EQ(w.Ask("frames 5"), "ok");
    ExpectRealPicture(w, "5-race-won");
    ExpectDrawn(w, "MissionComplete/winText");
    ExpectDrawn(w, "MissionComplete/NextLabel");
    ASSERT_EQ(w.Ask("quit"), "ok");
    EXPECT_EQ(w.Wait(), 0);
}

}  // namespace

namespace {

// The game itself, from its own scenes: main menu, rider and bike shops, the quick race, the interstitial
// closed by a click on its close button, the countdown, the race and, tapping fast, the race-won screen.
TEST_F(RenderCheck, GameFromMenuToRaceWon) {
    const std::string assets = Env("CADENCE_SOURCE_DIR") + "/assets/scenes/Menu.json";
    if (!std::filesystem::exists(assets)) SKIP_OR_FAIL("no scene file " << assets);
    const std::string data = Env("RENDER_SHOTS_DIR") + "/game-data";
    std::filesystem::remove_all(data);
    WindowDriver w(Env("CADENCE_WINDOW"), {"--size", "1280x720", "--data-dir", data, "--seed", "3", "--no-vsync"});
    ASSERT_TRUE(w.ready()) << "the window never showed its first frame";
    ASSERT_EQ(w.Ask("freeze on"), "ok");
    ASSERT_EQ(w.Ask("frames 10"), "ok");
    ExpectRealPicture(w, "game-1-main-menu");
    ExpectDrawn(w, "MainMenu/Play", false);
    ExpectDrawn(w, "CoinsText");

    ClickOn(w, "MainMenu/Play");
    ASSERT_EQ(w.Ask("until active PlayerSelection/PlayToBike 5"), "ok");
    ClickOn(w, "PlayerSelection/PlayToBike");
    ASSERT_EQ(w.Ask("until active BikeSelection/Play 5"), "ok");
    ASSERT_EQ(w.Ask("frames 5"), "ok");
    ExpectRealPicture(w, "game-2-bike-shop");
    ClickInTurn(w, {"BikeSelection/Play", "QuickRace"});
    // The loading screen's interstitial, closed as a player closes it.
    for (int i = 0; i < 10 && w.Ask("ad") == "ad none"; ++i) ASSERT_EQ(w.Ask("frames 3"), "ok");
    ASSERT_NE(w.Ask("ad"), "ad none") << "the loading screen showed no interstitial";
    ClickRect(w, w.Ask("adrect close"));
    EXPECT_EQ(w.Ask("ad"), "ad none");
    ASSERT_EQ(w.Ask("until scene GamePlay 30"), "ok");
    ASSERT_EQ(w.Ask("frames 60"), "ok");
    ExpectRealPicture(w, "game-3-countdown");
    const std::string gui = w.Ask("gui");
    EXPECT_TRUE(gui == "gui 3" || gui == "gui 2") << gui;

    ASSERT_EQ(w.Ask("tapping 15"), "ok");
    ASSERT_EQ(w.Ask("wait 8"), "ok");
    ExpectRealPicture(w, "game-4-race");
    // The race's sounds reached the sound output (a null device here): the crowd and the intro.
    const std::string sounds = w.Ask("sounds");
    EXPECT_NE(sounds.find("crowd"), std::string::npos) << sounds;
    EXPECT_NE(sounds.find("intro"), std::string::npos) << sounds;
    ASSERT_EQ(w.Ask("warp 8"), "ok");
    ASSERT_EQ(w.Ask("until drawn MissionCompletePanel/Title 400", 600), "ok");
    ASSERT_EQ(w.Ask("warp 1"), "ok");
    ASSERT_EQ(w.Ask("frames 10"), "ok");
    ExpectRealPicture(w, "game-5-race-won");
    ExpectDrawn(w, "MissionCompletePanel/Title");
    ExpectDrawn(w, "MissionCompletePanel/missionBonusText");
    ExpectDrawn(w, "MissionCompletePanel/Next/Label");
    ASSERT_EQ(w.Ask("quit"), "ok");
    EXPECT_EQ(w.Wait(), 0);
}

}  // namespace

namespace {

// Every saved key of a data directory, as "KEY=VALUE" lines.
std::string SavedKeys(const std::string& dir) {
    eng::Store store(eng::OpenSqliteBackend(dir, [](const std::string& m) { ADD_FAILURE() << m; }));
    std::string out;
    for (const auto& [key, v] : store.Entries())
        out += key + "=" + (v.type == eng::StoreBackend::Value::Type::Int ? std::to_string(v.i) : eng::LogFloat(v.f)) + "\n";
    return out;
}

bool XKey(const char* action, const char* key) { return render_check::RunProgram({"xdotool", action, key}) == 0; }

// A player's session in the window, through real mouse and keyboard input: the rewarded video on the menu
// watched to the end, the menus to a quick race, the loading screen's ad closed, taps and a lean in the race,
// then pause, its ad closed, and back to the menu. Recorded with --record, replayed by `cadence sim`, the
// replay ends in the same scene with the same saved keys.
TEST_F(RenderCheck, ARecordedSessionReplaysToTheSameEnd) {
    const std::string shots = Env("RENDER_SHOTS_DIR");
    const std::string played = shots + "/record-window-data", replayed = shots + "/record-replay-data";
    const std::string script = shots + "/session.sim";
    std::filesystem::remove_all(played);
    std::filesystem::remove_all(replayed);
    std::string lastScene;
    {
        WindowDriver w(Env("CADENCE_WINDOW"),
                       {"--size", "1280x720", "--data-dir", played, "--seed", "5", "--no-vsync", "--record", script});
        ASSERT_TRUE(w.ready()) << "the window never showed its first frame";
        auto closeAds = [&] {
            for (int i = 0; i < 5 && w.Ask("ad") != "ad none"; ++i) ClickRect(w, w.Ask("adrect close"));
            ASSERT_EQ(w.Ask("ad"), "ad none");
        };
        ASSERT_EQ(w.Ask("wait 1"), "ok");  // the rewarded placement loads
        ClickOn(w, "MainMenu/VeltoRewardedVedioOnly");
        ASSERT_EQ(w.Ask("ad"), "ad velto rewarded");
        std::this_thread::sleep_for(std::chrono::milliseconds(5500));  // watched to the end, as the player sees it
        ClickRect(w, w.Ask("adrect close"));
        ASSERT_EQ(w.Ask("until text StatusVelto \"User Rewarded\" 2"), "ok");

        ClickInTurn(w, {"MainMenu/Play", "PlayerSelection/PlayToBike", "BikeSelection/Play", "QuickRace"});
        for (int i = 0; i < 10 && w.Ask("ad") == "ad none"; ++i) ASSERT_EQ(w.Ask("frames 3"), "ok");
        closeAds();
        ASSERT_EQ(w.Ask("until scene GamePlay 30"), "ok");
        ASSERT_EQ(w.Ask("until active GamePlayPanel/Pause 10"), "ok");
        for (int i = 0; i < 6; ++i) {
            ASSERT_TRUE(XKey("key", "space"));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ASSERT_EQ(w.Ask("frames 4"), "ok");
        }
        ASSERT_TRUE(XKey("keydown", "Left"));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_EQ(w.Ask("frames 10"), "ok");
        ASSERT_TRUE(XKey("keyup", "Left"));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_EQ(w.Ask("frames 10"), "ok");
        ClickOn(w, "GamePlayPanel/Pause");
        closeAds();
        ClickInTurn(w, {"PausePanel/Menu"});
        for (int i = 0; i < 20 && w.Ask("scene") != "scene Menu"; ++i) {
            closeAds();
            ASSERT_EQ(w.Ask("frames 15"), "ok");
        }
        ASSERT_EQ(w.Ask("frames 10"), "ok");
        lastScene = w.Ask("scene");
        EXPECT_EQ(lastScene, "scene Menu");
        ASSERT_EQ(w.Ask("quit"), "ok");
        EXPECT_EQ(w.Wait(), 0);
    }

    std::ifstream in(script);
    std::stringstream text;
    text << in.rdbuf();
    const std::string recorded = text.str();
    for (const char* line : {"\nseed 5\n", "\nclick Canvas/MainMenu/VeltoRewardedVedioOnly\n", "\nad finish\n", "\nad close\n",
                             "\ntap\n", "\ntilt -1\n", "\ntilt 0\n", "\nclick Canvas/PausePanel/Menu\n",
                             "\nexpect scene Menu\n"})
        EXPECT_NE(recorded.find(line), std::string::npos) << "the recording lacks " << line << recorded;
    // The replay runs the recording's own closing expectations, and the last scene the window reported.
    {
        std::ofstream out(script, std::ios::app);
        out << "expect " << lastScene << "\n";
    }
    EXPECT_EQ(render_check::RunProgram({Env("CADENCE_WINDOW"), "sim", "--script", script, "--data-dir", replayed}), 0)
        << recorded;
    const std::string keys = SavedKeys(played);
    EXPECT_NE(keys.find("TotalCoins=100\n"), std::string::npos) << keys;
    EXPECT_EQ(SavedKeys(replayed), keys);
}

}  // namespace

namespace {

// A command file is checked whole before the window runs it; its first failure ends the run.
TEST_F(RenderCheck, AutomationFilesEndWithTheirStatus) {
    const struct {
        const char* name;
        const char* text;
        int status;
    } cases[] = {
        {"runs", "frames 2\nexpect scene Menu\nclick MainMenu/Play\nquit\n", 0},
        {"fails", "frames 2\nexpect scene GamePlay\nquit\n", 1},
        {"malformed", "frames 2\nscreen 800 600\nquit\n", 2},  // the window's screen is its own
        {"ends", "frames 1\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Env("RENDER_SHOTS_DIR") + "/automation-" + c.name + ".sim";
        std::ofstream(file) << c.text;
        const std::string data = Env("RENDER_SHOTS_DIR") + "/automation-data";
        EXPECT_EQ(render_check::RunProgram({Env("CADENCE_WINDOW"), "--automation", file, "--data-dir", data, "--size",
                                            "640x360", "--no-vsync"}),
                  c.status);
    }
}

}  // namespace

namespace {

// Pictures of every screen and of a race's moments at a desktop window's size and a phone's (held sideways), kept
// in RENDER_SHOTS_DIR as feel-WxH-NN-what.png: the menus, the control chooser and its note, both shops (a model
// owned, one too dear, the refusal), the mode and round screens, the loading screen, a tournament round from the
// countdown through GO, in the pack, alone in front, paused, at the finish and on the race-won panel, then a
// round lost on the game-over panel.
TEST_F(RenderCheck, EveryScreenAndRaceMomentAtBothSizes) {
    const std::string assets = Env("CADENCE_SOURCE_DIR") + "/assets/scenes/Menu.json";
    if (!std::filesystem::exists(assets)) SKIP_OR_FAIL("no scene file " << assets);
    for (const char* size : {"1280x720", "844x390"}) {
        SCOPED_TRACE(size);
        const std::string data = Env("RENDER_SHOTS_DIR") + "/feel-data-" + size;
        std::filesystem::remove_all(data);
        WindowDriver w(Env("CADENCE_WINDOW"), {"--size", size, "--data-dir", data, "--seed", "4", "--no-vsync"});
        ASSERT_TRUE(w.ready()) << "the window never showed its first frame";
        int n = 0;
        auto shot = [&](const std::string& what) {
            char name[96];
            std::snprintf(name, sizeof name, "feel-%s-%02d-%s", size, ++n, what.c_str());
            const std::string path = Env("RENDER_SHOTS_DIR") + "/" + name + ".png";
            const std::string reply = w.Ask("screenshot " + path);
            ASSERT_EQ(reply.rfind("screenshot ", 0), 0u) << what << ": " << reply;
            EXPECT_NE(reply.find(std::string(" ") + size + " "), std::string::npos) << reply;
        };
        auto ask = [&](const std::string& line, double timeout = 60) {
            const std::string reply = w.Ask(line, timeout);
            ASSERT_EQ(reply.rfind("ok", 0), 0u) << line << ": " << reply;
        };
        auto closeAds = [&] {
            for (int i = 0; i < 5 && w.Ask("ad") != "ad none"; ++i) ask("ad close");
        };
        ask("frames 10");
        shot("main-menu");
        ask("click ControlOpen");
        ask("frames 2");
        shot("control-chooser");
        ask("click ControlPanel/tilt");
        ask("frames 2");
        shot("control-chosen");
        ask("click MainMenu/Play");
        ask("frames 3");
        shot("rider-shop");
        ask("click PlayerSelection/Next");
        ask("frames 3");
        shot("rider-shop-too-dear");
        ask("click PlayerSelection/Buy");
        ask("frames 2");
        shot("purchase-refused");
        ask("click RiderBuyFailed/buyBack");
        ask("frames 3");
        ask("click PlayerSelection/Previous");
        ask("frames 2");
        ask("click PlayToBike");
        ask("frames 3");
        shot("bike-shop");
        ask("store set TotalCoins int 1500");
        ask("click BikeSelection/Next");
        ask("frames 2");
        ask("click BikeSelection/Buy");
        ask("frames 2");
        shot("purchase-pop-up");
        ask("click BikeBuyPopUp/No");
        ask("frames 2");
        ask("click BikeSelection/Previous");
        ask("frames 2");
        ask("click BikeSelection/Play");
        ask("wait 1.2");
        shot("mode-screen");
        ask("click Tournament");
        ask("frames 2");
        shot("round-screen");
        ask("click Round1");
        ask("frames 10");
        closeAds();
        shot("loading");
        ask("until scene GamePlay within 30", 120);
        ask("wait 2.5");
        shot("race-countdown");
        ask("until active Hud true within 6");
        ask("frames 3");
        shot("race-start");
        ask("tapping 12");
        ask("wait 6");
        shot("race-in-the-pack");
        ask("tapping 30");
        ask("warp 4");
        ask("until text GapAhead Leading within 120", 300);
        ask("wait 4", 120);
        ask("warp 1");
        shot("race-alone-in-front");
        ask("click GamePlayPanel/Pause");
        ask("frames 3");
        closeAds();
        shot("paused");
        ask("click PausePanel/Resume");
        ask("warp 8");
        ask("until static GuiController.missionComplete true within 250", 300);
        ask("warp 1");
        ask("frames 6");
        shot("race-finish");
        ask("until active MissionCompletePanel true within 2");
        closeAds();
        ask("wait 2");
        shot("race-won");
        ask("click MissionCompletePanel/Next");
        ask("frames 10");
        closeAds();
        ask("until static GuiController.missionComplete false within 30", 120);
        ask("until active Hud true within 10", 60);
        ask("tapping 0");
        ask("warp 8");
        ask("until static GuiController.gameOver true within 300", 300);
        ask("warp 1");
        ask("frames 6");
        closeAds();
        shot("game-over");
        ASSERT_EQ(w.Ask("quit"), "ok");
        EXPECT_EQ(w.Wait(), 0);
    }
}

}  // namespace
