#include <gtest/gtest.h>

#include <algorithm>

#include "apps/game/GameSetup.h"
#include "apps/game/ShippedScenes.h"
#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"
#include "platform/scene/JsonFile.h"
#include "platform/scene/SceneLoader.h"

namespace {

const std::filesystem::path kAssets = CADENCE_ASSETS_DIR;

TEST(ShippedScenes, EveryRuleNamesARegisteredComponent) {
    cadence::RegisterGameTypes();
    for (const auto& p : eng::CheckSceneRules(cadence::GameSceneRules())) ADD_FAILURE() << p.Text();
}

TEST(ShippedScenes, PassEveryCheck) {
    cadence::RegisterGameTypes();
    for (const auto& name : eng::ReadBuildList(kAssets / "build.json")) {
        const auto problems = eng::CheckScene(eng::ReadSceneFile(kAssets / "scenes" / (name + ".json")),
                                              cadence::GameSceneRules());
        for (const auto& p : problems) ADD_FAILURE() << p.Text();
    }
    EXPECT_EQ(eng::ReadBuildList(kAssets / "build.json"), (std::vector<std::string>{"Menu", "GamePlay", "GamePlay1"}));
}

// The build checked the scenes as they are now, so the drivers start without checking them again.
TEST(ShippedScenes, TheBuildRecordedTheirStampsAsChecked) {
    const auto stamps = cadence::ShippedSceneStamps();
    for (const auto& name : eng::ReadBuildList(kAssets / "build.json")) {
        const uint64_t stamp = eng::SceneStamp(name, eng::ReadTextFile(kAssets / "scenes" / (name + ".json")));
        EXPECT_NE(std::find(stamps.begin(), stamps.end(), stamp), stamps.end()) << name;
    }
}

// The documents the build parsed are those of the files as they are now, so a load that reads them in place builds
// what parsing the files would.
TEST(ShippedScenes, TheBuildPackedTheirDocumentsAsParsed) {
    const auto docs = cadence::ShippedSceneDocs();
    EXPECT_EQ(docs.size(), cadence::ShippedSceneStamps().size());
    for (const auto& name : eng::ReadBuildList(kAssets / "build.json")) {
        SCOPED_TRACE(name);
        const std::string bytes = eng::ReadTextFile(kAssets / "scenes" / (name + ".json"));
        const uint64_t stamp = eng::SceneStamp(name, bytes);
        const auto doc = std::find_if(docs.begin(), docs.end(), [&](const eng::PackedScene& d) { return d.stamp == stamp; });
        ASSERT_NE(doc, docs.end());
        const auto inPlace = eng::JsonDoc::InPlace(doc->doc);
        ASSERT_TRUE(inPlace);
        EXPECT_EQ(*inPlace, eng::ParseJsonDoc(bytes));
    }
}

}  // namespace

namespace {

// Every rider starts just past the finish line, so the start counts no crossing, and the race begins with the
// whole field held until "GO".
TEST(ShippedScenes, TheGridStartsPastTheLine) {
    for (const char* track : {"GamePlay", "GamePlay1"}) {
        SCOPED_TRACE(track);
        game_state::ResetSharedState();
        cadence::GameOptions o;
        o.assetsDir = kAssets;
        o.dataDir.clear();
        cadence::GameSetup game(o);
        LevelSelection_ScriptState::modeSelection = "QuickRace";
        game.engine().LoadScene(track);
        for (int f = 0; f < 30 * 6; ++f) game.engine().Frame();  // through "GO" and two seconds of racing
        EXPECT_TRUE(Start_timerState::padle_anim);
        EXPECT_EQ(Knockout_CycleState::Counter, 0);
        EXPECT_EQ(LapSystemState::Lnum, 0);
        for (const auto& line : game.engine().log().lines()) EXPECT_NE(line, "CycleTrigger");
        game_state::ResetSharedState();
    }
}

}  // namespace
