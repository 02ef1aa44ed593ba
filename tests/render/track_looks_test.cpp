// What tells the two tracks apart at a glance, as the draw list shows them through a race's cameras.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "apps/game/GameSetup.h"
#include "game_state/SharedState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/render/DrawList.h"

namespace {

struct Looks {
    std::set<std::pair<float, float>> skies;  // the horizon's red and blue, through every camera shown
    std::map<std::string, eng::Vec3> sizes;   // by mesh name: the last renderer's size
    std::set<std::string> meshes;
};

Looks RaceLooks(const char* track) {
    game_state::ResetSharedState();
    cadence::GameOptions o;
    o.assetsDir = CADENCE_ASSETS_DIR;
    o.dataDir.clear();
    cadence::GameSetup game(o);
    LevelSelection_ScriptState::modeSelection = "QuickRace";
    eng::Engine& e = game.engine();
    e.LoadScene(track);
    render::DrawListBuilder builder;
    builder.OnSceneChanged();
    Looks looks;
    // Through the intro's cameras, "GO" and a few seconds behind the chase camera.
    for (int f = 0; f < 30 * 8; ++f) {
        e.input().pointerDown = f % 3 == 0;
        e.Frame();
        const render::DrawList& list = builder.Build(e.scene(), 1280, 720, 1.f / 30.f);
        if (!list.view.camera) continue;
        looks.skies.insert({list.view.horizon.r, list.view.horizon.b});
        for (const render::DrawItem& item : list.items) {
            looks.meshes.insert(item.renderer->mesh);
            looks.sizes[item.renderer->mesh] = item.renderer->size;
        }
    }
    game_state::ResetSharedState();
    return looks;
}

TEST(TrackLooks, TheSecondTrackHasItsOwnSkyHillsGroundAndLandmarks) {
    const Looks first = RaceLooks("GamePlay"), second = RaceLooks("GamePlay1");
    // Every camera of a race shows its track's one sky, and the two skies differ.
    ASSERT_EQ(first.skies.size(), 1u);
    ASSERT_EQ(second.skies.size(), 1u);
    EXPECT_NE(*first.skies.begin(), *second.skies.begin());
    // Rolling country and a park for the stadium, mountains and heath for the hill circuit.
    EXPECT_EQ(first.sizes.at("sky").z, 0.f);
    EXPECT_EQ(second.sizes.at("sky").z, 1.f);
    EXPECT_EQ(first.sizes.at("ground").y, 0.f);
    EXPECT_EQ(second.sizes.at("ground").y, 1.f);
    for (const char* mesh : {"floodlight", "hoarding", "lawn"}) {
        EXPECT_TRUE(first.meshes.count(mesh)) << mesh;
        EXPECT_FALSE(second.meshes.count(mesh)) << mesh;
    }
    for (const char* mesh : {"windmill", "rock", "haybale"}) {
        EXPECT_TRUE(second.meshes.count(mesh)) << mesh;
        EXPECT_FALSE(first.meshes.count(mesh)) << mesh;
    }
}

}  // namespace
