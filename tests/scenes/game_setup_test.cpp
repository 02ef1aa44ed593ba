/*
 * Starts GameSetup on a small assets folder in the temp directory and checks what it accepts, what
 * it refuses and in which words. SetUp fills the folder with a build list, settings and one scene;
 * a test then overwrites a file or changes the options and starts the game on the result. A
 * refusal arrives as a SetupError, which StartError turns into text. One test copies shipped
 * scenes in, and another hands over a store backend that takes the place of the data directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "apps/game/GameSetup.h"
#include "apps/game/ShippedScenes.h"
#include "platform/scene/JsonFile.h"
#include "platform/store/Store.h"

namespace {

namespace fs = std::filesystem;

// A throwaway assets folder with one scene the game's rules accept for the scene name "Plain".
class GameSetupTest : public ::testing::Test {
protected:
    // One folder per test: CTest runs the cases side by side.
    fs::path dir = fs::temp_directory_path() /
                   (std::string("cadence_setup_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        // The folder's name is the same on every run, so files left by a run that never reached
        // TearDown would still be here.
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        Write("build.json", R"({"scenes": ["Plain"]})");
        Write("settings.json", R"({"links": {"game": "https://example.org/game"}})");
        // The object must be called AddCall: the refusal test below writes this scene without it
        // and is told it is missing.
        Write("scenes/Plain.json", R"({"objects": [{"name": "AddCall", "components": [
            {"type": "AddCallManager2019"}, {"type": "BannerAddsAll", "settings": {"addCall": "AddCall"}}]}]})");
    }
    void TearDown() override { fs::remove_all(dir); }
    // The stream is a temporary and closes at the end of the statement, so the text is in the file
    // before a game reads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    cadence::GameOptions Options() {
        cadence::GameOptions o;
        o.assetsDir = dir;
        o.dataDir = dir / "data";
        return o;
    }
    // Gives an empty string when the game starts, so a search for a message in it fails the test.
    std::string StartError(const cadence::GameOptions& o) {
        try {
            cadence::GameSetup game(o);
        } catch (const cadence::SetupError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(GameSetupTest, ReadySettingsStoreAndScenes) {
    {
        // The block destroys this game before the next one opens the same data directory. No frame
        // follows SetInt, so the 7 is written only as the game goes.
        cadence::GameSetup game(Options());
        EXPECT_EQ(game.engine().settings()["links"]["game"], "https://example.org/game");
        EXPECT_EQ(game.engine().buildList(), std::vector<std::string>{"Plain"});
        game.engine().LoadScene(0);
        game.engine().Frame();
        game.store().SetInt("TotalCoins", 7);
    }
    cadence::GameSetup again(Options());
    EXPECT_EQ(again.store().GetInt("TotalCoins"), 7);  // committed when the first one went
    EXPECT_TRUE(fs::exists(dir / "data"));
}

TEST_F(GameSetupTest, RefusesToStartNamingWhatIsWrong) {
    Write("settings.json", "{\"links\": ");
    EXPECT_NE(StartError(Options()).find("settings.json"), std::string::npos);
    Write("settings.json", "{}");
    // Two faults in one scene, an unknown type and no AddCall object: both must be in the one
    // message, so the check may not stop at the first.
    Write("scenes/Plain.json", R"({"objects": [{"name": "Box", "components": [{"type": "Crate"}]}]})");
    const std::string e = StartError(Options());
    EXPECT_NE(e.find("Plain.json: Box: unknown component type \"Crate\""), std::string::npos) << e;
    EXPECT_NE(e.find("missing object \"AddCall\""), std::string::npos) << e;
    auto o = Options();
    // The scene is still broken here, but the search is only for the message about the settings
    // file.
    o.settingsFile = dir / "elsewhere.json";
    EXPECT_NE(StartError(o).find("elsewhere.json: the settings file cannot be read"), std::string::npos);
}

// The drivers start with the build's stamps of the shipped scenes: a copy of them starts as they do, and an edit
// of a shipped scene since the build is checked again and stops the game with the usual words.
TEST_F(GameSetupTest, AShippedSceneEditedSinceTheBuildIsCheckedAgain) {
    const fs::path shipped = CADENCE_ASSETS_DIR;
    fs::copy(shipped / "build.json", dir / "build.json", fs::copy_options::overwrite_existing);
    for (const char* name : {"Menu", "GamePlay", "GamePlay1"})
        fs::copy(shipped / "scenes" / (std::string(name) + ".json"), dir / "scenes", fs::copy_options::overwrite_existing);
    auto o = Options();
    o.checkedScenes = cadence::ShippedSceneStamps();
    {
        cadence::GameSetup game(o);
        // Index 0 counts in the copied build list, whose first scene is Menu.
        game.engine().LoadScene(0);
        game.engine().Frame();
        EXPECT_EQ(game.engine().scene().name(), "Menu");
    }
    std::string menu = eng::ReadTextFile(dir / "scenes" / "Menu.json");
    const auto at = menu.find("\"fieldOfView\"");
    ASSERT_NE(at, std::string::npos);
    // 13 is the length of "fieldOfView" with its two quotes. Only the first match changes, the one
    // in Main Camera, and the stamps in o stay as they were, so they no longer fit the file.
    menu.replace(at, 13, "\"fieldOfVew\"");
    Write("scenes/Menu.json", menu);
    const std::string e = StartError(o);
    EXPECT_NE(e.find("Menu.json: Main Camera: component Camera has no field \"fieldOfVew\""), std::string::npos) << e;
}

TEST_F(GameSetupTest, BadSettingsAreErrorsNamingThePlace) {
    const auto settings = (dir / "settings.json").string();
    // 1e999 is beyond the largest double, about 1.8e308. Columns count from 1, and the number's
    // first digit is the 36th character.
    Write("settings.json", "{\"ads\": {\"sandbox\": {\"loadFrames\": 1e999}}}");
    EXPECT_EQ(StartError(Options()), settings + ": line 1, column 36: the number 1e999 is too large");
    Write("settings.json", "{\"links\": {},\n \"links\": {}}");
    EXPECT_EQ(StartError(Options()), settings + ": line 2, column 2: duplicate key \"links\": it is also at line 1, column 2");
    // This is valid JSON with a bad value, so the message gives the path of keys instead of a line
    // and column.
    Write("settings.json", R"({"ads": {"sandbox": {"loadFrames": -1}}})");
    EXPECT_EQ(StartError(Options()), settings + ": ads.sandbox.loadFrames: expected a whole number of frames from 0, got -1");
    auto o = Options();
    o.settingsFile = dir / "scenes";
    EXPECT_EQ(StartError(o), (dir / "scenes").string() + ": the settings file is a directory, not a file");
}

TEST_F(GameSetupTest, TheDriverMayBringItsOwnStore) {
    // Loads one fixed key and drops all writes, so a 3 read back can only have come from LoadAll.
    struct Fixed : eng::StoreBackend {
        std::vector<std::pair<std::string, Value>> LoadAll() override { return {{"SelectLevel", {Value::Type::Int, 3, 0}}}; }
        void WriteBatch(const std::vector<std::pair<std::string, Value>>&) override {}
    };
    auto o = Options();
    o.openStore = [](const fs::path&) { return std::make_unique<Fixed>(); };
    cadence::GameSetup game(o);
    EXPECT_EQ(game.store().GetInt("SelectLevel"), 3);
    // The default store creates this directory, as the first test shows; with openStore set,
    // nothing does.
    EXPECT_FALSE(fs::exists(dir / "data"));
    // Its backend is used with no data directory too: it may keep its keys elsewhere (the browser's storage).
    o.dataDir.clear();
    // The first game is still alive here: each call of openStore makes a new backend, so the two
    // share none.
    cadence::GameSetup withoutDir(o);
    EXPECT_EQ(withoutDir.store().GetInt("SelectLevel"), 3);
}

}  // namespace
