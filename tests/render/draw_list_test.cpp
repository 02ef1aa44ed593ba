// The collect and view passes (the draw list) and the still scenery: what the renderer decides before any GL call.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "platform/engine/Engine.h"
#include "platform/engine/Media.h"
#include "platform/path/SplinePath.h"
#include "platform/render/DrawList.h"
#include "platform/render/SceneryChunks.h"
#include "platform/render/StillScenery.h"

namespace {

using eng::Mat4;
using eng::Vec3;
using eng::Vec4;
using render::DrawItem;
using render::DrawList;

// Builds a scene in code, runs the draw list builder over it and finds the results by object name.
// The tests need no window, since the builder only fills a list.
class DrawListTest : public ::testing::Test {
protected:
    eng::Engine engine;
    render::DrawListBuilder builder;

    // Registers the scene under the same name each time, so a test can call this again for a
    // second scene. The builder is told after the load, so its next Build starts from the new
    // scene.
    void Load(eng::SceneBuilder build) {
        engine.RegisterScene("T", std::move(build));
        engine.LoadScene("T");
        builder.OnSceneChanged();
    }
    // The picture is 1280 by 720, which the edge and pixel sums in the tests below count on. With
    // the default dt of 0 no time passes between builds.
    DrawList& Build(float dt = 0.f) { return builder.Build(engine.scene(), 1280, 720, dt); }
    // Looks in the list of the latest Build and gives null for an object that was left out. The
    // pointer leads into that list, so the tests look an item up again after building anew.
    const DrawItem* ItemOf(const std::string& name) {
        for (const DrawItem& item : builder.list().items)
            if (item.renderer->object().name() == name) return &item;
        return nullptr;
    }
    static eng::SceneObject& Mesh(eng::Scene& s, const std::string& name, const std::string& mesh, Vec3 at) {
        eng::SceneObject& o = s.CreateObject(name);
        o.transform.setLocalPosition(at);
        o.Attach<eng::MeshRenderer>().mesh = mesh;
        return o;
    }
    // A camera at the origin looking along +Z, of `depth`.
    static eng::Camera& CameraAt(eng::Scene& s, const std::string& name, float depth, float yawDeg = 0.f) {
        eng::SceneObject& o = s.CreateObject(name);
        o.transform.setLocalEulerAngles(Vec3(0, yawDeg, 0));
        auto& c = o.Attach<eng::Camera>();
        c.depth = depth;
        return c;
    }
};

TEST_F(DrawListTest, TheDeepestCameraIsShownAndDecidesWhatIsInView) {
    Load([](eng::Scene& s) {
        CameraAt(s, "Front", 0.f);
        // The greater depth wins, 2 over 0, although this camera was created second and faces the
        // other way. Turned by 180 degrees it looks along -Z, so the box at z = -20 is the one it
        // sees.
        CameraAt(s, "Back", 2.f, 180.f).clearColor = Vec4(0.2f, 0.4f, 0.6f, 1.f);
        Mesh(s, "Ahead", "cube", Vec3(0, 0, 20));
        Mesh(s, "Behind", "cube", Vec3(0, 0, -20));
    });
    const DrawList& list = Build();
    ASSERT_NE(list.view.camera, nullptr);
    EXPECT_EQ(list.view.camera->object().name(), "Back");
    EXPECT_EQ(list.view.cameras, 2);
    // The horizon lies 35% of the way from the clear colour to white: 0.2 becomes 0.2 * 0.65 +
    // 0.35 = 0.48, 0.4 becomes 0.61 and 0.6 becomes 0.74.
    EXPECT_EQ(list.view.horizon, glm::mix(Vec3(0.2f, 0.4f, 0.6f), Vec3(1.f), 0.35f));  // the fog's colour too
    // Both are listed (still scenery is kept whole); only the one the shown camera faces is in view.
    ASSERT_NE(ItemOf("Ahead"), nullptr);
    ASSERT_NE(ItemOf("Behind"), nullptr);
    EXPECT_FALSE(ItemOf("Ahead")->inView);
    EXPECT_TRUE(ItemOf("Behind")->inView);
}

// Only what the view cannot see at all is left out: a model is kept while any of it may show, however far its middle
// lies off the picture. 1280x720 at 60 degrees high: the picture's right edge runs at x = 1.026 z.
TEST_F(DrawListTest, AModelIsInViewWhileAnyOfItMayShowAndTheViewFollowsTheCamera) {
    struct Case {
        const char* name;
        const char* mesh;
        Vec3 at;
        bool inView;
    };
    // At z = 20 the right edge lies at x = 20.5 and the top edge at y = 11.5. The cube is one
    // metre wide, so at x = 20.8 it begins at 20.3 and still shows, while at 23 it begins at 22.5
    // and is past the edge even at its back, where the edge is at 21.0. The cube at z = 0.1
    // surrounds the camera, so a test of its middle alone would be a poor guide.
    const Case cases[] = {
        {"Ahead", "cube", {0, 0, 20}, true},
        {"MiddleJustOffTheRightEdge", "cube", {20.8f, 0, 20}, true},
        {"MiddleJustOffTheTopEdge", "cube", {0, 12.f, 20}, true},
        {"PastTheRightEdge", "cube", {23.f, 0, 20}, false},
        {"BigWithItsMiddleFarOffTheEdge", "stand", {30.f, 0, 20}, true},
        {"RoundTheCamera", "cube", {0, 0, 0.1f}, true},
        {"Behind", "cube", {0, 0, -3}, false},
        {"BeyondTheFarPlane", "cube", {0, 0, 1200}, false},
    };
    Load([&](eng::Scene& s) {
        eng::Camera& c = CameraAt(s, "Camera", 0.f);
        c.fieldOfView = 60.f;
        c.farClip = 1000.f;
        for (const Case& k : cases) Mesh(s, k.name, k.mesh, k.at);
    });
    Build();
    for (const Case& k : cases) {
        ASSERT_NE(ItemOf(k.name), nullptr) << k.name;
        EXPECT_EQ(ItemOf(k.name)->inView, k.inView) << k.name;
    }
    // Turned round, and then moved: each build sees from where the camera is now.
    engine.Find("Camera")->transform.setLocalEulerAngles(Vec3(0, 180, 0));
    Build();
    EXPECT_FALSE(ItemOf("Ahead")->inView);
    EXPECT_TRUE(ItemOf("Behind")->inView);
    engine.Find("Camera")->transform.setLocalEulerAngles(Vec3(0.f));
    // From x = 30, looking along +Z again, the box at x = 0 is 30 m to the left, past the edge at
    // 20.5, and the one at x = 23 is only 7 m to the left.
    engine.Find("Camera")->transform.setLocalPosition(Vec3(30, 0, 0));
    Build();
    EXPECT_FALSE(ItemOf("Ahead")->inView);
    EXPECT_TRUE(ItemOf("PastTheRightEdge")->inView);
}

TEST_F(DrawListTest, WithoutACameraNothingIsListed) {
    Load([](eng::Scene& s) { Mesh(s, "Box", "cube", Vec3(0, 0, 5)); });
    const DrawList& list = Build();
    EXPECT_EQ(list.view.camera, nullptr);
    EXPECT_TRUE(list.items.empty());
}

TEST_F(DrawListTest, HiddenObjectsAndDisabledRenderersAreLeftOut) {
    Load([](eng::Scene& s) {
        CameraAt(s, "Cam", 0.f);
        Mesh(s, "Hidden", "cube", Vec3(0, 0, 5)).SetShown(false);
        Mesh(s, "Off", "cube", Vec3(0, 0, 5)).Find<eng::MeshRenderer>()->setEnabled(false);
        Mesh(s, "Shown", "cube", Vec3(0, 0, 5));
    });
    Build();
    // The count shows that the other two are missing from the list itself, not just marked as out
    // of view.
    EXPECT_EQ(builder.list().items.size(), 1u);
    EXPECT_NE(ItemOf("Shown"), nullptr);
}

// Whether a model pedals is its catalogue row's say, not its name's: the same clip drives a bike and leaves a tree.
TEST_F(DrawListTest, ModelsMarkedToPedalFollowTheNearestPedallingClip) {
    // The clip sits on the parent and the meshes on its children, so each item has to find the
    // animation by going up from its own object. The tree under the same parent is the control.
    Load([](eng::Scene& s) {
        CameraAt(s, "Cam", 0.f);
        eng::SceneObject& rider = s.CreateObject("Rider");
        rider.transform.setLocalPosition(Vec3(0, 0, 10));
        auto& anim = rider.Attach<eng::Animation>();
        anim.clips = {"Bicycle_Racing_Animation-003"};
        anim.clip = anim.clips[0];
        for (const char* mesh : {"bike", "rider", "cyclist", "tree"}) {
            eng::SceneObject& part = s.CreateObject(mesh, &rider);
            part.Attach<eng::MeshRenderer>().mesh = mesh;
        }
    });
    // Ten frames move the clip on from its start. The phase must be above 0 before the comparisons
    // mean anything, because at 0 a model that ignored the clip would pass as well.
    for (int i = 0; i < 10; ++i) engine.Frame();
    Build();
    const auto* anim = engine.Find("Rider")->Find<eng::Animation>();
    const float phase = render::PoseOfAnimation(*anim).pedalPhase;
    ASSERT_GT(phase, 0.f);
    for (const char* mesh : {"bike", "rider", "cyclist"}) {
        ASSERT_NE(ItemOf(mesh), nullptr) << mesh;
        EXPECT_FLOAT_EQ(ItemOf(mesh)->phase, phase) << mesh;
    }
    EXPECT_EQ(ItemOf("tree")->phase, 0.f);
}

TEST_F(DrawListTest, WithoutAClipThePedalsFollowTheDistanceRidden) {
    Load([](eng::Scene& s) {
        CameraAt(s, "Cam", 0.f);
        Mesh(s, "Bike", "bike", Vec3(0, 0, 10));
    });
    // The first build records where the bike stands and gives phase 0; the second sees it 3 m
    // further on. Both run with dt 0, so the phase can only come from the distance.
    Build();
    EXPECT_EQ(ItemOf("Bike")->phase, 0.f);
    engine.Find("Bike")->transform.setLocalPosition(Vec3(3, 0, 10));
    Build();
    EXPECT_FLOAT_EQ(ItemOf("Bike")->phase, render::PhaseFromDistance(3.f));
}

TEST_F(DrawListTest, AModelSmallOnScreenIsDrawnCoarserWhereThereIsACoarserBuild) {
    // At 720 pixels high and 60 degrees, a metre one metre off spans 623.5 pixels: a cyclist's bounds (radius about
    // 1.6 m) span kFarPixels at about 10 m and kDistantPixels at about 50 m, a coin's (0.8 m) at 5 and 25 m.
    struct Case {
        const char* name;
        const char* mesh;
        float metres;
        int coarser;
    };
    // `coarser` is the level the size on screen asks for, whether or not the mesh has that many
    // builds: the coin at 40 m asks for 2 though it has a single coarser one.
    const Case cases[] = {
        {"Near", "cyclist", 6.f, 0},    {"JustNear", "cyclist", 9.f, 0},  {"JustFar", "cyclist", 11.f, 1},
        {"Far", "cyclist", 40.f, 1},    {"Distant", "cyclist", 60.f, 2},  {"Coin", "coin", 2.f, 0},
        {"FarCoin", "coin", 8.f, 1},    {"DistantCoin", "coin", 40.f, 2},
    };
    // How many builds coarser each has: a coin keeps its eight sides, so it has one.
    const std::map<std::string, int> builds = {{"cyclist", 2}, {"coin", 1}};
    Load([&](eng::Scene& s) {
        CameraAt(s, "Camera", 0.f).fieldOfView = 60.f;
        for (const Case& c : cases) Mesh(s, c.name, c.mesh, Vec3(0, 0, c.metres));
        Mesh(s, "Cube", "cube", Vec3(0, 0, 40));
    });
    Build();
    for (const Case& c : cases) {
        const render::DrawItem* item = ItemOf(c.name);
        EXPECT_EQ(item->coarser, c.coarser) << c.name;
        // Each build coarser spares triangles, and the one asked for is drawn, or the coarsest there is.
        std::vector<const render::LoadedModel*> levels = {item->model};
        // Follows the `far` links from the full model and collects each build, so levels[0] is the
        // full one and levels[n] is n builds coarser. A link that does not save triangles, or a
        // chain of another length than `builds` says, fails here.
        for (int level = 0; level < builds.at(c.mesh); ++level) {
            ASSERT_NE(levels.back()->far, nullptr) << c.mesh << " has no build " << level + 1 << " coarser";
            EXPECT_LT(levels.back()->far->triangles, levels.back()->triangles) << c.mesh;
            levels.push_back(levels.back()->far.get());
        }
        EXPECT_EQ(levels.back()->far, nullptr) << c.mesh;
        // Coarser stops at the end of the chain. For the coin at 40 m the level asked for is 2 and
        // there are two entries, so the index is min(2, 1) = 1, its one coarser build.
        EXPECT_EQ(&item->model->Coarser(c.coarser), levels[std::min<std::size_t>(c.coarser, levels.size() - 1)]) << c.name;
    }
    // A box has nothing round to build coarser; seen from afar it is drawn as it is.
    EXPECT_EQ(ItemOf("Cube")->model->far, nullptr);
    // Whatever level its size asks for, Coarser gives the cube itself back, so a caller needs no
    // check for a missing build.
    EXPECT_EQ(&ItemOf("Cube")->model->Coarser(ItemOf("Cube")->coarser), ItemOf("Cube")->model);
}

TEST(NearCameraFade, WholeFromFiveMetresGoneWithinTwoAndAHalfEasedBetween) {
    struct Case {
        float metres, alpha;
    };
    const Case cases[] = {{0.f, 0.f}, {2.5f, 0.f}, {3.75f, 0.5f}, {5.f, 1.f}, {8.f, 1.f}, {400.f, 1.f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(render::NearCameraFade(c.metres), c.alpha) << c.metres;
    float last = 0.f;
    // The table above fixes the ends and the middle of the fade. This walks the band between them
    // in steps of 10 cm to see that the alpha does not dip on the way, which would show as a
    // flicker on a rider coming nearer.
    for (float m = 2.5f; m <= 5.f; m += 0.1f) {
        EXPECT_GE(render::NearCameraFade(m), last) << m;
        last = render::NearCameraFade(m);
    }
}

// The chase camera rides 3.2 m up and 7.5 m behind the player, pitched down: an opponent overtaking passes under it.
TEST_F(DrawListTest, RidersRightUnderTheCameraFadeAndThePlayerAheadOfItStaysWhole) {
    Load([](eng::Scene& s) {
        eng::SceneObject& cam = s.CreateObject("Chase");
        cam.transform.setLocalPosition(Vec3(0, 3.2f, -7.5f));
        cam.transform.setLocalEulerAngles(Vec3(12, 0, 0));
        cam.Attach<eng::Camera>();
        // Measured from the camera to the places given here, the player is 8.2 m off and Ahead 14
        // m, both past the 5 m where the fade ends. Under is 3.3 m off and Passing 4.8 m, with
        // their bodies standing up from there towards the camera. The coin, 2.7 m off, is well
        // inside the band and stays whole because its model is not marked to fade.
        Mesh(s, "Player", "rider", Vec3(0.f));
        Mesh(s, "PlayerBike", "bike", Vec3(0.f));
        Mesh(s, "Under", "cyclist", Vec3(0.3f, 0, -7.f));
        Mesh(s, "Passing", "cyclist", Vec3(-1.f, 0, -4.f));
        Mesh(s, "Ahead", "cyclist", Vec3(2.f, 0, 6.f));
        Mesh(s, "Coin", "coin", Vec3(0, 1, -6.f));
    });
    Build();
    for (const char* whole : {"Player", "PlayerBike", "Ahead"}) {
        EXPECT_EQ(ItemOf(whole)->alpha, 1.f) << whole;
        EXPECT_TRUE(ItemOf(whole)->inView) << whole;
    }
    EXPECT_EQ(ItemOf("Under")->alpha, 0.f);
    EXPECT_FALSE(ItemOf("Under")->inView) << "faded out altogether, it is not drawn";
    EXPECT_GT(ItemOf("Passing")->alpha, 0.f);
    EXPECT_LT(ItemOf("Passing")->alpha, 1.f);
    EXPECT_TRUE(ItemOf("Passing")->inView);
    EXPECT_EQ(ItemOf("Coin")->alpha, 1.f) << "only what is marked to fade fades";
}

TEST_F(DrawListTest, ARoadFollowsItsPathWhereThePathIs) {
    struct Case {
        bool local;
        Vec3 expected;
    };
    // Nodes that are not local are places in the world, so the road is drawn at the origin even
    // though its object stands at x = 100. Local nodes are relative to the object, so the model
    // moves there with it.
    for (const Case c : {Case{false, Vec3(0.f)}, Case{true, Vec3(100.f, 0.f, 0.f)}}) {
        Load([&](eng::Scene& s) {
            CameraAt(s, "Cam", 0.f);
            eng::SceneObject& road = Mesh(s, "Road", "track", Vec3(100, 0, 0));
            auto& path = road.Attach<eng::SplinePath>();
            path.local = c.local;
            for (int i = 0; i < 8; ++i) {
                // Eight nodes, 45 degrees apart, on an oval of 60 by 40 m round the path's origin.
                const float a = 6.2831853f * static_cast<float>(i) / 8.f;
                path.nodes.push_back({Vec3(std::cos(a) * 60.f, 0.f, std::sin(a) * 40.f), 0.f});
            }
        });
        Build();
        ASSERT_NE(ItemOf("Road"), nullptr);
        EXPECT_EQ(Vec3(ItemOf("Road")->world[3]), c.expected) << "local " << c.local;
        EXPECT_TRUE(ItemOf("Road")->model->model.needs.alongPath);
    }
}

TEST_F(DrawListTest, ARoadWithoutAPathIsLeftOutAndAnUnknownMeshIsACube) {
    Load([](eng::Scene& s) {
        CameraAt(s, "Cam", 0.f);
        Mesh(s, "Road", "track", Vec3(0, 0, 5));
        Mesh(s, "Odd", "dragon", Vec3(0, 0, 5));
    });
    // Two builds run under the one capture, so a message that was repeated with each build would
    // be counted twice below.
    testing::internal::CaptureStderr();
    Build();
    Build();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ItemOf("Road"), nullptr);
    ASSERT_NE(ItemOf("Odd"), nullptr);
    // Twelve triangles are the six faces of a box, which stands in for the mesh that is not known.
    EXPECT_EQ(ItemOf("Odd")->model->triangles, 12u);
    // Each is said once, naming the object.
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        // Each search starts one character after the last hit, so the loop moves on and ends at
        // npos.
        for (std::size_t at = said.find(what); at != std::string::npos; at = said.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("Road: mesh \"track\" needs an eng::SplinePath"), 1u) << said;
    EXPECT_EQ(count("unknown mesh \"dragon\" on \"Odd\""), 1u) << said;
}

// Between logic frames a moving object is drawn part of the way; one that did not move stays exactly where it is
// (the still scenery compares places exactly).
TEST_F(DrawListTest, BetweenLogicFramesMovedObjectsArePartWayAndStillOnesExact) {
    Load([](eng::Scene& s) {
        CameraAt(s, "Cam", 0.f);
        Mesh(s, "Moving", "cube", Vec3(0, 0, 10));
        // The place and the turn are fractions that floats cannot hold exactly, so even a harmless
        // looking blend of two equal places could change the last bits and fail the exact
        // comparison below.
        Mesh(s, "Still", "cube", Vec3(0.1f, 0.7f, 10.3f)).transform.setLocalEulerAngles(Vec3(13.f, 37.f, 71.f));
    });
    // Has to run before the move: this is where the places blended from are taken, x = 0 for the
    // moving box. Called afterwards, both ends of the blend would be x = 2.
    builder.BeforeLogicFrame(engine);
    engine.Find("Moving")->transform.setLocalPosition(Vec3(2, 0, 10));
    builder.SetBlend(1.f);
    Build();
    const Mat4 stillAtEnd = ItemOf("Still")->world;
    for (float blend : {0.25f, 0.33f, 0.5f, 0.9f}) {
        builder.SetBlend(blend);
        Build();
        // The box went from x = 0 to 2, so a blend of 0.25 draws it at 0.5 and one of 0.9 at 1.8.
        EXPECT_NEAR(ItemOf("Moving")->world[3].x, 2.f * blend, 1e-5f);
        EXPECT_EQ(ItemOf("Still")->world, stillAtEnd) << blend;
    }
}

// A stand-in for a renderer: the still scenery only uses its address as a key.
struct Items {
    // Four renderers made up front, so `which` runs from 0 to 3. The vector must not grow once
    // items exist, as their addresses are the keys by which the still scenery knows an item from
    // one update to the next.
    std::vector<eng::MeshRenderer> renderers = std::vector<eng::MeshRenderer>(4);
    // Held by pointer so that the models stay where they are when the vector grows. The items keep
    // plain pointers to them, so this struct has to outlive the lists made from it.
    std::vector<std::unique_ptr<render::LoadedModel>> models;

    // Builds the named model and keeps it here; the caller gets a pointer that lasts as long as
    // this struct. A name that cannot be built fails the test but does not stop it.
    const render::LoadedModel* Model(const char* name, Vec3 size = Vec3(1.f)) {
        render::Model m;
        EXPECT_TRUE(render::BuildModel(name, size, m)) << name;
        models.push_back(render::LoadModel(std::move(m)));
        return models.back().get();
    }
    // With its coarser builds, as the model library loads it.
    const render::LoadedModel* Coarsened(const char* name, Vec3 size = Vec3(1.f)) {
        // The coarser builds are added through models.back(), since the pointer Model returns is
        // const. The name and size must be the same for both, or the coarser builds would be of
        // another shape.
        Model(name, size);
        render::AddCoarserBuilds(*models.back(), name, size);
        EXPECT_TRUE(models.back()->far) << name;
        return models.back().get();
    }
    // Leaves the tint, glow and alpha at their defaults. Two items in one list need different
    // numbers, or they would share a key.
    DrawItem Item(int which, const render::LoadedModel* model, Vec3 at) {
        DrawItem item;
        item.renderer = &renderers[static_cast<std::size_t>(which)];
        item.model = model;
        item.world = glm::translate(Mat4(1.f), at);
        return item;
    }
};

// Counts the full copies only. A cell may also hold coarser copies of the same models, which would
// be counted twice.
std::size_t Vertices(const render::StillScenery& s) {
    std::size_t n = 0;
    for (const auto& [key, cell] : s.cells()) n += cell.copies[0].vertices.size();
    return n;
}

// Updates the still scenery until what stands still in the list is merged.
void Settle(render::StillScenery& still, std::vector<DrawItem>& list) {
    // One update to see an item for the first time and kSettleDraws more to find it unmoved. The
    // updates also set `merged` in the list, so the caller can read it afterwards.
    for (int i = 0; i <= render::StillScenery::kSettleDraws; ++i) still.Update(list);
}

TEST(StillScenery, AnItemMergesOnceItStoodStillForTheSettlingDraws) {
    Items items;
    render::StillScenery still;
    std::vector<DrawItem> list{items.Item(0, items.Model("cube"), Vec3(10, 0, 5))};
    // The first kSettleDraws updates leave the item to be drawn by itself, and the one after the
    // loop merges it. An item merged too early would cost a rebuild of its cell as soon as it
    // moved on.
    for (int i = 0; i < render::StillScenery::kSettleDraws; ++i) {
        still.Update(list);
        EXPECT_FALSE(list[0].merged) << i;
    }
    still.Update(list);
    EXPECT_TRUE(list[0].merged);
    // A box has 12 triangles, and merged triangles do not share corners, so it makes 36 vertices.
    EXPECT_EQ(Vertices(still), 36u);
    ASSERT_EQ(still.cells().size(), 1u);
    const auto& cell = still.cells().begin()->second;
    // The bounds fit the merged corners exactly: a one metre cube at (10, 0, 5) reaches half a
    // metre each way, with no margin.
    EXPECT_EQ(cell.lo, Vec3(9.5f, -0.5f, 4.5f));
    EXPECT_EQ(cell.hi, Vec3(10.5f, 0.5f, 5.5f));
    EXPECT_EQ(still.rebuilt().size(), 1u);
    still.Update(list);
    EXPECT_TRUE(still.rebuilt().empty()) << "nothing changed, nothing rebuilt";
}

TEST(StillScenery, AnItemThatMovesChangesOrGoesIsTakenOutAndItsCellRebuilt) {
    enum class Change { Move, Tint, Glow, Go };
    for (Change change : {Change::Move, Change::Tint, Change::Glow, Change::Go}) {
        Items items;
        render::StillScenery still;
        const render::LoadedModel* cube = items.Model("cube");
        // Two cubes ten metres apart. After each change the first must stay merged and be the only
        // thing left, so taking one item out must not send its neighbour back to settling.
        std::vector<DrawItem> list{items.Item(0, cube, Vec3(10, 0, 5)), items.Item(1, cube, Vec3(20, 0, 5))};
        for (int i = 0; i <= render::StillScenery::kSettleDraws; ++i) still.Update(list);
        ASSERT_TRUE(list[0].merged && list[1].merged);
        ASSERT_EQ(Vertices(still), 72u);
        switch (change) {
            case Change::Move: list[1].world = glm::translate(Mat4(1.f), Vec3(21, 0, 5)); break;
            case Change::Tint: list[1].tint = Vec4(1, 0, 0, 1); break;
            case Change::Glow: list[1].glow = 1.f; break;
            case Change::Go: list.pop_back(); break;
        }
        still.Update(list);
        EXPECT_TRUE(list[0].merged) << static_cast<int>(change);
        // After Go the list has one entry, so list[1] must not be read.
        if (change != Change::Go) {
            EXPECT_FALSE(list[1].merged) << static_cast<int>(change);
        }
        // One update is enough to take the second cube out: 72 vertices become 36 at once. Were it
        // left until it settled again, it would be drawn both merged at its old place and by
        // itself at the new one.
        EXPECT_EQ(Vertices(still), 36u) << static_cast<int>(change);
        EXPECT_EQ(still.rebuilt().size(), 1u) << static_cast<int>(change);
        // The bounds must shrink as well. The first cube ends at x = 10.5 and the second began at
        // 19.5, so a limit that was only ever widened shows up here.
        for (const auto& [key, cell] : still.cells()) EXPECT_LE(cell.hi.x, 10.5f) << static_cast<int>(change);
    }
}

TEST(StillScenery, ModelsThatMoveByThemselvesGlowOrAreSeeThroughNeverMerge) {
    Items items;
    render::StillScenery still;
    std::vector<DrawItem> list{items.Item(0, items.Model("bike"), Vec3(0.f)),
                               items.Item(1, items.Model("boostfx"), Vec3(0.f)),
                               items.Item(2, items.Model("cube"), Vec3(0.f))};
    list[2].alpha = 0.5f;
    // Runs for three times the settling draws, so the items are kept out for what they are and not
    // because too little time has passed.
    for (int i = 0; i < 3 * render::StillScenery::kSettleDraws; ++i) still.Update(list);
    for (const DrawItem& item : list) EXPECT_FALSE(item.merged);
    EXPECT_TRUE(still.cells().empty());
}

TEST(StillScenery, TrianglesGoToTheCellOfTheirMiddleLitAsTheShadersLight) {
    // A plane of two triangles: each goes whole to the cell its middle lies in, a narrow cell for small triangles
    // and a wide one for those as large as half a narrow cell, so neither kind shares a key with the other.
    const float narrow = render::StillScenery::kCellSize, wide = render::StillScenery::kWideCellSize;
    struct Case {
        float size;
        Vec3 at;
        float cellSize;
    };
    const Case cases[] = {{narrow * 0.25f, Vec3(narrow * 0.5f, 0.f, narrow * 0.5f), narrow},
                          {narrow * 0.25f, Vec3(-narrow * 0.5f, 0.f, narrow * 1.5f), narrow},
                          {narrow * 2.f, Vec3(0.f), wide},
                          {narrow * 2.f, Vec3(wide * 0.5f, 0.f, wide * 0.5f), wide}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Items items;
        render::StillScenery still;
        // A plane as wide as a quarter of a narrow cell counts as small; one of two narrow cells
        // is far over the limit of half a cell and goes to a wide one.
        std::vector<DrawItem> list{items.Item(0, items.Model("plane", Vec3(c.size, 1.f, c.size)), c.at)};
        list[0].tint = Vec4(0.5f, 0.25f, 1.f, 1.f);
        for (int i = 0; i <= render::StillScenery::kSettleDraws; ++i) still.Update(list);
        // The small planes lie inside one cell; the large ones at the origin span two.
        const bool split = c.at == Vec3(0.f);
        // The triangles of a plane of size s have their middles s / 6 from its centre along each
        // axis, on opposite sides of it. Round the origin, where cells meet, that puts them in two
        // cells of 3 vertices; the other planes keep both in one cell of 6.
        ASSERT_EQ(still.cells().size(), split ? 2u : 1u);
        // The light is worked out when the triangles are merged and kept in the vertex colours, so
        // the expected colour is the tint lit for a surface that faces straight up.
        const Vec3 lit = render::LitColour(Vec3(0.5f, 0.25f, 1.f), Vec3(0, 1, 0), 0.f);
        for (const auto& [key, cell] : still.cells()) {
            ASSERT_EQ(cell.copies[0].vertices.size(), split ? 3u : 6u);
            Vec3 middle(0.f);
            // Takes the first triangle of the cell and averages its corners; that middle decides
            // the cell. Where a cell holds both triangles, the second is covered by the count
            // above.
            for (std::size_t v = 0; v < 3; ++v) {
                middle += cell.copies[0].vertices[v].position / 3.f;
                EXPECT_NEAR(glm::length(Vec3(cell.copies[0].vertices[v].colour) - lit), 0.f, 1e-5f);
                EXPECT_EQ(cell.copies[0].vertices[v].colour.a, 1.f);  // fogged
            }
            EXPECT_EQ(key, render::StillScenery::CellOf(middle, c.size));
            EXPECT_EQ(render::StillScenery::IsWide(key), c.cellSize == wide);
            // Rounds down and not towards zero: at half a cell left of the origin, -0.5 gives cell
            // -1. Cutting off the fraction would give 0 and join the cells on both sides of the
            // origin.
            const float cx = std::floor(middle.x / c.cellSize), cz = std::floor(middle.z / c.cellSize);
            // The middles of the cell to the left and of the next one along Z, in cell units,
            // scaled back to metres for CellOf.
            for (const Vec3 other : {Vec3(cx - 0.5f, 0, cz + 0.5f), Vec3(cx + 0.5f, 0, cz + 1.5f)})
                EXPECT_NE(key, render::StillScenery::CellOf(other * c.cellSize, c.size)) << "a neighbour's key";
        }
    }
}

TEST(StillScenery, AFieldsTrianglesGoToCellsOfTheirOwnUnderWhatLiesOnThem) {
    // The ground's grass lies under everything else, its patches and paths on it.
    Items items;
    render::StillScenery still;
    std::vector<DrawItem> list{items.Item(0, items.Model("ground"), Vec3(0.f))};
    for (int i = 0; i <= render::StillScenery::kSettleDraws; ++i) still.Update(list);
    std::size_t underlay = 0, over = 0;
    for (const auto& [key, cell] : still.cells()) {
        (render::StillScenery::IsUnderlay(key) ? underlay : over) += cell.copies[0].vertices.size();
        // With no hills in the list there is no ring, so nothing may be put behind one.
        EXPECT_FALSE(render::StillScenery::IsBehindRing(key));
        if (!render::StillScenery::IsUnderlay(key)) continue;
        for (const auto& v : cell.copies[0].vertices) EXPECT_EQ(v.position.y, 0.f) << "only the grass lies under";
    }
    // The grass is 30 by 30 squares of two triangles, 5400 vertices in all, and it must go under
    // the rest whole, whichever cells its parts fall in.
    EXPECT_EQ(underlay, 30u * 30u * 6u);
    EXPECT_GT(over, 0u);
    const Vec3 at(10.f, 0.f, -20.f);
    // Being under the rest changes the key at both cell sizes but not the size itself: an extent
    // of 1 stays narrow and 100 is wide, with the limit at 32, half a narrow cell.
    for (float extent : {1.f, 100.f}) {
        EXPECT_NE(render::StillScenery::CellOf(at, extent, true), render::StillScenery::CellOf(at, extent, false));
        EXPECT_EQ(render::StillScenery::IsWide(render::StillScenery::CellOf(at, extent, true)), extent > 32.f);
    }
}

TEST(StillScenery, DistantHillsGoToWideCellsAndWhatLiesBehindTheNearestRingToCellsOfItsOwn) {
    Items items;
    render::StillScenery still;
    std::vector<DrawItem> list{items.Item(0, items.Model("sky"), Vec3(0.f))};
    Settle(still, list);
    std::size_t behind = 0, rest = 0;
    for (const auto& [key, cell] : still.cells()) {
        EXPECT_TRUE(render::StillScenery::IsWide(key));
        EXPECT_FALSE(render::StillScenery::IsUnderlay(key));
        (render::StillScenery::IsBehindRing(key) ? behind : rest) += cell.copies[0].vertices.size();
    }
    EXPECT_GT(behind, 0u);
    EXPECT_GT(rest, behind);
    const Vec3 at(10.f, 0.f, -20.f);
    // The two flags are kept apart in the key: with either value of `underlay`, setting the ring
    // flag gives another key and both read back as they were put in. The extent of 1 keeps the
    // cell narrow, so neither flag is mistaken for width.
    for (bool underlay : {false, true}) {
        const auto key = render::StillScenery::CellOf(at, 1.f, underlay, true);
        EXPECT_NE(key, render::StillScenery::CellOf(at, 1.f, underlay, false));
        EXPECT_TRUE(render::StillScenery::IsBehindRing(key));
        EXPECT_EQ(render::StillScenery::IsUnderlay(key), underlay);
        EXPECT_FALSE(render::StillScenery::IsWide(key));
    }
}

// Counts the model itself and each build down its `far` chain, so a coin with one coarser build
// gives 2.
std::size_t Builds(const render::LoadedModel& m) { return m.far ? 1 + Builds(*m.far) : 1; }

TEST(StillScenery, ASmallModelWithCoarserBuildsIsBakedFromEachWholeInTheCellOfItsMiddle) {
    // Each lies across the edge between two cells (x = 64), so a model cut by its triangles' middles spans both.
    struct Case {
        const char* mesh;
        float scale;
        bool copied;
    };
    // The stand is taken whole at its own size but not at twice that size, where it is cut up by
    // triangles like other large models. So it is the placed size that decides, not the size the
    // model was built with.
    const Case cases[] = {{"coin", 1.f, true}, {"stand", 1.f, true}, {"stand", 2.f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mesh) + " at " + std::to_string(c.scale));
        Items items;
        const render::LoadedModel* model = items.Coarsened(c.mesh);
        std::vector<DrawItem> list{items.Item(0, model, Vec3(64.f, 0.f, 10.f))};
        // The scale is applied before the move, so the model grows about its own place and still
        // lies across the edge at x = 64.
        list[0].world = glm::scale(list[0].world, Vec3(c.scale));
        render::StillScenery still;
        Settle(still, list);
        ASSERT_TRUE(list[0].merged);
        if (!c.copied) {
            // Cut up by its triangles' middles, the model lands on both sides of the edge. Such
            // cells hold the full copy alone and no runs, as there is no whole model in them to
            // draw coarser.
            EXPECT_GE(still.cells().size(), 2u);
            for (const auto& [key, cell] : still.cells()) {
                EXPECT_EQ(cell.copies.size(), 1u);
                EXPECT_TRUE(cell.copies[0].runs.empty());
            }
            continue;
        }
        ASSERT_EQ(still.cells().size(), 1u);
        const auto& [key, cell] = *still.cells().begin();
        const Vec3 middle = Vec3(list[0].world * Vec4(model->center, 1.f));
        // An extent of 0 asks for a narrow cell whatever the size of the model's triangles, and
        // the model's middle alone picks which one. All its builds then share a cell, so one can
        // take the place of another.
        EXPECT_EQ(key, render::StillScenery::CellOf(middle, 0.f));
        ASSERT_EQ(cell.copies.size(), std::min<std::size_t>(Builds(*model), render::StillScenery::kCopies));
        ASSERT_GE(cell.copies.size(), 2u);
        for (std::size_t k = 0; k < cell.copies.size(); ++k) {
            const auto& copy = cell.copies[k];
            // Copy k holds the model's build k, three vertices to a triangle. Coarser gives the
            // coarsest build if the chain is shorter.
            EXPECT_EQ(copy.vertices.size(), 3 * model->Coarser(static_cast<int>(k)).triangles) << k;
            // A run marks which vertices of the copy belong to one model, with the middle and
            // radius of the full model. Both copies carry the same anchor and radius, so the
            // choice between them does not depend on which one is looked at.
            ASSERT_EQ(copy.runs.size(), 1u);
            EXPECT_EQ(copy.runs[0].first, 0u);
            EXPECT_EQ(copy.runs[0].count, copy.vertices.size());
            EXPECT_EQ(copy.runs[0].anchor, middle);
            EXPECT_FLOAT_EQ(copy.runs[0].radius, model->radius * c.scale);
            // The cell's bounds must hold the coarser copies too, or one of them could be left out
            // as out of view while part of it shows.
            for (const auto& v : copy.vertices)
                EXPECT_TRUE(glm::all(glm::greaterThanEqual(v.position, cell.lo)) && glm::all(glm::lessThanEqual(v.position, cell.hi)));
        }
        EXPECT_LT(cell.copies.back().vertices.size(), cell.copies[0].vertices.size());
    }
}

TEST(StillScenery, AModelInCopiesLeavesEveryCopyWhenItMovesOrGoesAndTheRestIsInEachCopyAlike) {
    for (const bool go : {false, true}) {
        SCOPED_TRACE(go ? "goes" : "moves");
        Items items;
        const render::LoadedModel* coin = items.Coarsened("coin");
        // The coin is two metres from the cube and shares its cell. The cube has no coarser build,
        // so it is repeated in the coarse copy; otherwise it would vanish when that copy is drawn.
        std::vector<DrawItem> list{items.Item(0, items.Model("cube"), Vec3(10, 0, 5)), items.Item(1, coin, Vec3(12, 1, 5))};
        render::StillScenery still;
        Settle(still, list);
        ASSERT_EQ(still.cells().size(), 1u);
        {
            const auto& cell = still.cells().begin()->second;
            ASSERT_EQ(cell.copies.size(), 2u);
            // The cube, which has no coarser build, first in both; the coin's own builds after it.
            for (std::size_t k = 0; k < 2; ++k) {
                const auto& copy = cell.copies[k];
                ASSERT_EQ(copy.vertices.size(), 36u + 3 * coin->Coarser(static_cast<int>(k)).triangles);
                EXPECT_TRUE(std::equal(copy.vertices.begin(), copy.vertices.begin() + 36, cell.copies[0].vertices.begin(),
                                       [](const auto& a, const auto& b) { return a.position == b.position && a.colour == b.colour; }));
                ASSERT_EQ(copy.runs.size(), 1u);
                // The cube's 36 vertices belong to no run, so the coin's run begins right after
                // them, in both copies.
                EXPECT_EQ(copy.runs[0].first, 36u);
            }
        }
        if (go) list.pop_back();
        else list[1].world = glm::translate(Mat4(1.f), Vec3(300.f, 1.f, 5.f));
        still.Update(list);
        // The key of the cube's own cell; at() throws if the cell went away with the coin.
        const auto& cell = still.cells().at(render::StillScenery::CellOf(Vec3(10, 0, 5), 0.f));
        ASSERT_EQ(cell.copies.size(), 1u) << "a coarse copy left behind";
        EXPECT_EQ(cell.copies[0].vertices.size(), 36u);
        EXPECT_TRUE(cell.copies[0].runs.empty());
        EXPECT_EQ(still.cells().size(), 1u) << "the moved coin merges again only once it settles";
    }
}

TEST(StillScenery, CoarseCopiesAreLeftOutBehindRingsUnderRoadsAndBelowFieldsLikeTheFullOne) {
    // A small plane under the rest (a patch of field) with a coarser build of its own, and the scenery it lies in.
    Items items;
    // A plane with its parts marked to lie under the rest, which is what makes it open to being
    // cut under roads.
    const auto patch = [&](Vec3 size) {
        render::Model m;
        EXPECT_TRUE(render::BuildModel("plane", size, m));
        for (auto& part : m.parts) part.underlay = true;
        return render::LoadModel(std::move(m));
    };
    // The full patch is 4 m wide and its coarser build 3 m. Both are two triangles, so what tells
    // the copies apart is their size and not their vertex count.
    auto under = patch(Vec3(4.f, 1.f, 4.f));
    under->far = patch(Vec3(3.f, 1.f, 3.f));
    std::vector<eng::PathNode> nodes;
    for (int i = 0; i < 12; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 12.f;
        nodes.push_back({Vec3(std::cos(a) * 50.f, 0.f, std::sin(a) * 50.f), 0.f});
    }
    render::Model track;
    render::BuildTrack(eng::Path(nodes, true), Vec3(8.f, 0.8f, 3.f), track);
    items.models.push_back(render::LoadModel(std::move(track)));
    const render::LoadedModel* road = items.models.back().get();
    const render::LoadedModel* hills = items.Model("sky");
    render::PlacedRing ring;
    ASSERT_TRUE(render::PlaceRing(hills->model.skyCover, Mat4(1.f), ring));
    const render::LoadedModel* coin = items.Coarsened("coin");

    // Drawn and Behind keep their triangles and differ in the cell they go to; Gone means that the
    // triangles were dropped.
    enum class Fate { Drawn, Behind, Gone };
    struct Case {
        const char* what;
        const render::LoadedModel* model;
        Vec3 at;
        // A plain function pointer, which the lambdas below can turn into because they capture
        // nothing. That is why the road and the hills are passed in.
        std::vector<DrawItem> (*around)(Items&, const render::LoadedModel*, const render::LoadedModel*);
        Fate fate;
    };
    using Around = std::vector<DrawItem> (*)(Items&, const render::LoadedModel*, const render::LoadedModel*);
    const Around withRoad = [](Items& i, const render::LoadedModel* road, const render::LoadedModel*) {
        return std::vector<DrawItem>{i.Item(1, road, Vec3(0.f))};
    };
    const Around withHills = [](Items& i, const render::LoadedModel*, const render::LoadedModel* hills) {
        return std::vector<DrawItem>{i.Item(1, hills, Vec3(0.f))};
    };
    const Around withField = [](Items& i, const render::LoadedModel*, const render::LoadedModel*) {
        return std::vector<DrawItem>{i.Item(1, i.Model("ground", Vec3(300.f, 0.f, 300.f)), Vec3(0.f))};
    };
    // Beyond is 20 m past the ring's reach, where a low object can be hidden by it, and inside is
    // halfway to its inner edge. The height is at least a metre above both the ring's foot and the
    // ground, so the coin is not left out for lying too low.
    const float beyond = ring.reach + 20.f, inside = ring.inner * 0.5f, height = std::max(ring.foot, 0.f) + 1.f;
    const Case cases[] = {
        {"a patch under the road", under.get(), Vec3(50.f, 0.f, 0.f), withRoad, Fate::Gone},
        {"a patch off the road", under.get(), Vec3(20.f, 0.f, 0.f), withRoad, Fate::Drawn},
        {"a coin behind the ring", coin, Vec3(beyond, height, 0.f), withHills, Fate::Behind},
        {"a coin inside the ring", coin, Vec3(inside, height, 0.f), withHills, Fate::Drawn},
        {"a coin sunk below the field", coin, Vec3(10.f, -20.f, 0.f), withField, Fate::Gone},
        {"a coin over the field", coin, Vec3(10.f, 2.f, 0.f), withField, Fate::Drawn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DrawItem> list = c.around(items, road, hills);
        list.push_back(items.Item(0, c.model, c.at));
        // Fresh for each case, because the list reuses the same renderers as keys for other
        // models.
        render::StillScenery still;
        Settle(still, list);
        // The key is made with the expected fate, so finding a cell under it already shows that
        // the model was put behind the ring or left in front of it.
        const auto key = render::StillScenery::CellOf(c.at + c.model->center, 0.f, c.model == under.get(), c.fate == Fate::Behind);
        ASSERT_TRUE(still.cells().count(key));
        const auto& cell = still.cells().at(key);
        ASSERT_EQ(cell.copies.size(), 2u);
        for (std::size_t k = 0; k < 2; ++k) {
            ASSERT_EQ(cell.copies[k].runs.size(), 1u) << k;
            // A model that is cut away keeps its run with a count of 0 in both copies. If only the
            // full copy dropped it, it would appear when seen from afar.
            EXPECT_EQ(cell.copies[k].runs[0].count == 0, c.fate == Fate::Gone) << k;
            if (c.fate != Fate::Gone) {
                EXPECT_EQ(cell.copies[k].runs[0].count, 3 * c.model->Coarser(static_cast<int>(k)).triangles) << k;
            }
        }
    }
}

// Whether a point on the ground lies in one of the triangles of the cells under the rest, drawn wherever the camera
// stands (not behind a ring of hills).
bool OnTheField(const render::StillScenery& still, Vec3 p) {
    for (const auto& [key, cell] : still.cells()) {
        if (!render::StillScenery::IsUnderlay(key) || render::StillScenery::IsBehindRing(key)) continue;
        for (std::size_t i = 0; i + 2 < cell.copies[0].vertices.size(); i += 3) {
            const Vec3 a = cell.copies[0].vertices[i].position, b = cell.copies[0].vertices[i + 1].position, c = cell.copies[0].vertices[i + 2].position;
            // Twice the signed area of u, v and p seen from above: its sign tells on which side of
            // the line from u to v the point lies. Heights play no part.
            const auto side = [&](Vec3 u, Vec3 v) { return (v.x - u.x) * (p.z - u.z) - (v.z - u.z) * (p.x - u.x); };
            const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
            // Accepts three signs alike either way, so the triangle's winding does not matter.
            // Zero counts as inside, which keeps a point on the edge two triangles share from
            // looking like a hole.
            if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
        }
    }
    return false;
}

// A round course of 50 m on a field of 300 m, merged.
struct RoundCourse {
    // Twelve nodes 30 degrees apart on a circle of 50 m round the origin.
    static std::vector<eng::PathNode> Nodes() {
        std::vector<eng::PathNode> nodes;
        for (int i = 0; i < 12; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 12.f;
            nodes.push_back({Vec3(std::cos(a) * 50.f, 0.f, std::sin(a) * 50.f), 0.f});
        }
        return nodes;
    }
    eng::Path path{Nodes(), true};
    // Holds the models and renderers that the list points to, so the three must live and die
    // together.
    Items items;
    std::vector<DrawItem> list;
    render::StillScenery still;
    RoundCourse() {
        render::Model track;
        render::BuildTrack(path, Vec3(8.f, 0.8f, 3.f), track);
        items.models.push_back(render::LoadModel(std::move(track)));
        const render::LoadedModel* road = items.models.back().get();
        // The field is entry 0 and the road entry 1; the test below moves the road through
        // list[1].
        list = {items.Item(0, items.Model("ground", Vec3(300.f, 0.f, 300.f)), Vec3(0.f)), items.Item(1, road, Vec3(0.f))};
        for (int i = 0; i <= render::StillScenery::kSettleDraws; ++i) still.Update(list);
    }
};

TEST(StillScenery, TheFieldIsLeftOutUnderARoadAndComesBackWhenTheRoadGoes) {
    RoundCourse course;
    const eng::Path& path = course.path;
    std::vector<DrawItem>& list = course.list;
    render::StillScenery& still = course.still;
    // Across the road at many places round it: the field shows beyond the barriers and under the verge banked up on
    // the outside of the bend (to the right, going round anticlockwise), which lifts its barrier off the ground;
    // under the middle of the road it is gone.
    const auto across = [&](float fromMiddle, int k) {
        // The path is walked by its share from 0 to 1, so 90 steps place a cross-section about
        // every 3.5 m of a course some 314 m round.
        const float t = static_cast<float>(k) / 90.f;
        const Vec3 at = path.PositionAt(t), right = path.OrientationAt(t) * Vec3(1, 0, 0);
        return at + right * fromMiddle;
    };
    int gone = 0;
    for (int k = 0; k < 90; ++k) {
        for (float shown : {-8.2f, 8.2f, 30.f, -30.f, 5.2f, 6.5f})
            EXPECT_TRUE(OnTheField(still, across(shown, k))) << "a hole at " << k << ", " << shown;
        for (float under : {-1.f, 0.f, 1.f}) gone += !OnTheField(still, across(under, k));
    }
    // Three places on each of 90 cross-sections make 270, and 270 * 3 / 4 = 202 of them must be
    // bare. The rest may still have grass, since grass left under the road is merely wasted
    // drawing while a hole beside it would show.
    EXPECT_GE(gone, 90 * 3 * 3 / 4) << "the field under the road is still drawn";

    // The road moves away: the field is whole again.
    list[1].world = glm::translate(Mat4(1.f), Vec3(1000.f, 0.f, 0.f));
    // A single update, without settling: the road leaves the merge as soon as it moves, and the
    // grass it covered has to be back in that same update.
    still.Update(list);
    for (int k = 0; k < 90; ++k) EXPECT_TRUE(OnTheField(still, across(0.f, k))) << k;
}

// The field is cut under the road only in its full copy, and whole in the coarser one drawn from afar. Chunks side
// by side may be drawn from either: every bit of ground a chunk's full copy holds, its coarser copy holds too, so
// no mix of them leaves a gap the full copies would not.
TEST(StillScenery, TheFieldIsWholeInItsCoarserCopyAndAChunkHoldsInItTheGroundItHoldsCut) {
    const RoundCourse course;
    const eng::Path& path = course.path;
    const render::StillScenery& still = course.still;
    using Tri = std::array<Vec3, 3>;
    // The same test from above as OnTheField, over a given set of triangles, so that the two
    // copies of one chunk can be asked separately.
    const auto holds = [](const std::vector<Tri>& tris, Vec3 p) {
        return std::any_of(tris.begin(), tris.end(), [&](const Tri& t) {
            const auto side = [&](Vec3 u, Vec3 v) { return (v.x - u.x) * (p.z - u.z) - (v.z - u.z) * (p.x - u.x); };
            const float s0 = side(t[0], t[1]), s1 = side(t[1], t[2]), s2 = side(t[2], t[0]);
            return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
        });
    };
    // Across the road all round it, from the middle to beyond the barriers.
    std::vector<Vec3> samples;
    // On each of the 90 cross-sections, 54 places from 12 m left to about 12 m right of the
    // middle, 45 cm apart: 4860 in all.
    for (int k = 0; k < 90; ++k)
        for (float across = -12.f; across <= 12.f; across += 0.45f) {
            const float t = static_cast<float>(k) / 90.f;
            samples.push_back(path.PositionAt(t) + path.OrientationAt(t) * Vec3(across, 0, 0));
        }
    // Filled in chunk by chunk and read at the end, as a sample needs to be held by just one
    // chunk's coarser copy somewhere.
    std::vector<bool> wholeHolds(samples.size(), false);
    int cells = 0, cutAway = 0;
    for (const auto& [key, cell] : still.cells()) {
        if (!render::StillScenery::IsUnderlay(key) || render::StillScenery::IsBehindRing(key)) continue;
        ++cells;
        ASSERT_EQ(cell.copies.size(), 2u);
        // An eighth of the cell's width, so a cell falls into many chunks and the borders between
        // them are tested as well.
        const float chunkSize = (render::StillScenery::IsWide(key) ? render::StillScenery::kWideCellSize
                                                                   : render::StillScenery::kCellSize) / 8.f;
        const render::ChunkedCell chunked = render::ChunkCell(cell.copies, chunkSize);
        const auto trianglesOf = [&](const render::IndexSpan& span) {
            std::vector<Tri> out;
            for (uint32_t i = span.first; i + 2 < span.first + span.count; i += 3)
                out.push_back({chunked.vertices[chunked.indices[i]].position, chunked.vertices[chunked.indices[i + 1]].position,
                               chunked.vertices[chunked.indices[i + 2]].position});
            return out;
        };
        for (const render::SceneryChunk& chunk : chunked.chunks) {
            // The chunk is itself the span of its full copy, and coarser[0] is the span of the
            // next one, both into the same index list.
            const std::vector<Tri> cut = trianglesOf(chunk), whole = trianglesOf(chunk.coarser[0]);
            for (const Vec3& p : samples) {
                // Skips samples outside the chunk's box as seen from above, where neither copy can
                // hold them.
                if (p.x < chunk.lo.x || p.x > chunk.hi.x || p.z < chunk.lo.z || p.z > chunk.hi.z) continue;
                const bool inCut = holds(cut, p), inWhole = holds(whole, p);
                // The sample's number is worked out from its address, as the loop goes over the
                // samples by reference.
                if (inWhole) wholeHolds[static_cast<std::size_t>(&p - samples.data())] = true;
                EXPECT_TRUE(!inCut || inWhole) << "ground at " << p.x << ", " << p.z << " only in the cut copy";
                // Counts the places where the two copies differ. Without this, two copies that
                // were both whole would pass the check above.
                cutAway += inWhole && !inCut;
            }
        }
    }
    // Guards against a loop that met no field cells and so checked nothing.
    EXPECT_GT(cells, 0);
    EXPECT_GT(cutAway, 90) << "the full copy is not cut under the road";
    // The coarser copies hold the whole field, under the road too.
    for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_TRUE(wholeHolds[i]) << samples[i].x << ", " << samples[i].z;
}

TEST(StillScenery, TheFieldIsLeftOutUnderALawnAndNowhereBeyondIt) {
    Items items;
    // The lawn is 60 by 100 m with its middle at (20, -10), so it reaches 30 m to each side and 50
    // m to each end. The points beyond it are half a metre to a metre outside those limits.
    std::vector<DrawItem> list{items.Item(0, items.Model("ground", Vec3(300.f, 0.f, 300.f)), Vec3(0.f)),
                               items.Item(1, items.Model("lawn", Vec3(60.f, 6.f, 100.f)), Vec3(20.f, 0.f, -10.f))};
    render::StillScenery still;
    Settle(still, list);
    const Vec3 middle(20.f, 0.f, -10.f);
    // Just beyond its sides, ends and corners the field is whole; inside, most of it is gone.
    for (const Vec3 beyond : {Vec3(31, 0, 0), Vec3(-31, 0, 0), Vec3(0, 0, 51), Vec3(0, 0, -51), Vec3(30.5f, 0, 50.5f),
                              Vec3(-30.5f, 0, -50.5f), Vec3(31, 0, 45), Vec3(-25, 0, 51)})
        EXPECT_TRUE(OnTheField(still, middle + beyond)) << beyond.x << ", " << beyond.z;
    int inside = 0, gone = 0;
    // A grid of 13 by 23 places, 4 m apart and at least 6 m in from the lawn's edges: 299 places,
    // of which 224 must have lost their grass.
    for (float x = -24.f; x <= 24.f; x += 4.f)
        for (float z = -44.f; z <= 44.f; z += 4.f, ++inside) gone += !OnTheField(still, middle + Vec3(x, 0, z));
    EXPECT_GE(gone, inside * 3 / 4);
}

// The lowest and highest corners of what is drawn over the rest, and its triangles, leaving out the marks that lie
// flat just over a level field (its paths and patches).
struct Over {
    // Starts with the limits crossed over, so the first corner sets both. Triangles are kept as
    // nine floats in a sorted set, which lets std::includes compare two sceneries whatever order
    // their cells come in.
    float lo = 1e30f, hi = -1e30f;
    std::set<std::array<float, 9>> triangles;
};
Over OverTheRest(const render::StillScenery& still) {
    Over o;
    for (const auto& [key, cell] : still.cells()) {
        if (render::StillScenery::IsUnderlay(key)) continue;
        const auto& vertices = cell.copies[0].vertices;
        for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
            // Within a centimetre of 0.015 m. A triangle is left out only if its three corners are
            // that low, so a hill that merely touches this height is kept.
            const auto flat = [&](std::size_t k) { return std::abs(vertices[i + k].position.y - 0.015f) < 0.01f; };
            if (flat(0) && flat(1) && flat(2)) continue;
            std::array<float, 9> t{};
            for (std::size_t k = 0; k < 3; ++k) {
                const Vec3 p = cell.copies[0].vertices[i + k].position;
                o.lo = std::min(o.lo, p.y);
                o.hi = std::max(o.hi, p.y);
                // Stored as x, y, z for each corner in turn, which puts the heights at places 1, 4
                // and 7.
                t[3 * k] = p.x;
                t[3 * k + 1] = p.y;
                t[3 * k + 2] = p.z;
            }
            o.triangles.insert(t);
        }
    }
    return o;
}

TEST(StillScenery, WhatLiesBelowAFieldIsCutOffUnderItAndComesBackWhenTheFieldGoes) {
    // The field lies at height 0, and the cut is made a margin lower so that it stays hidden under
    // the grass.
    constexpr float kCut = -render::StillScenery::kFloorMargin;
    Items items;
    const render::LoadedModel* hills = items.Model("sky");
    render::StillScenery alone;
    std::vector<DrawItem> just{items.Item(0, hills, Vec3(0.f))};
    // The hills without a field give the shape that the cases below are measured against; their
    // lowest corner must be under the cut or there would be nothing to test.
    Settle(alone, just);
    const Over whole = OverTheRest(alone);
    ASSERT_LT(whole.lo, kCut) << "the hills' feet reach under the ground";

    struct Case {
        const char* what;
        float groundSize;
        float tilt;  // of the field, degrees
        bool cut;
    };
    // The cut needs a level field that reaches past the hills. With a smaller or tilted one, part
    // of the feet could be seen, so they must be left alone.
    const Case cases[] = {
        {"a field past the hills", 1200, 0, true},
        {"a field that ends inside the ring", 300, 0, false},
        {"a tilted field", 1200, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DrawItem> list{items.Item(0, hills, Vec3(0.f)),
                                   items.Item(1, items.Model("ground", Vec3(c.groundSize, 0, c.groundSize)), Vec3(0.f))};
        list[1].world = glm::rotate(Mat4(1.f), glm::radians(c.tilt), Vec3(1, 0, 0));
        render::StillScenery still;
        Settle(still, list);
        const Over over = OverTheRest(still);
        EXPECT_EQ(over.hi, whole.hi);
        if (!c.cut) {
            // Asks that each of the hills' triangles is still there unchanged. The field may add
            // some of its own, so the two sets need not be equal.
            EXPECT_TRUE(std::includes(over.triangles.begin(), over.triangles.end(), whole.triangles.begin(),
                                      whole.triangles.end()));
            continue;
        }
        // Compared exactly: triangles that cross the cut are clipped to it, so the lowest corners
        // lie right on it.
        EXPECT_EQ(over.lo, kCut);
        // Whatever lay wholly above the cut is drawn as it was.
        std::size_t above = 0;
        for (const auto& t : whole.triangles) {
            // Skips triangles with a corner under the cut, as those were clipped or dropped. The
            // others must be found again to the last bit.
            if (std::min({t[1], t[4], t[7]}) < kCut) continue;
            ++above;
            EXPECT_TRUE(over.triangles.count(t)) << "a triangle above the cut changed";
        }
        EXPECT_GT(above, 0u);
        // The field moves away: the feet are back.
        list[1].world = glm::translate(Mat4(1.f), Vec3(5000.f, 0.f, 0.f));
        // The field is 1200 m wide and now 5000 m away, clear of the hills. One update has to
        // bring the feet back, since they would show at once.
        still.Update(list);
        const Over back = OverTheRest(still);
        EXPECT_TRUE(std::includes(back.triangles.begin(), back.triangles.end(), whole.triangles.begin(), whole.triangles.end()));
    }
}

// How far along `dir` (in its lengths) a ray from `from` first meets one of a part's triangles placed by `world`,
// with `slack` (a share of a triangle) round its edges; a very large number if it meets none.
float FirstMeeting(const render::ModelPart& part, const Mat4& world, Vec3 from, Vec3 dir, float slack = 0.f) {
    // The part's vertices are relative to its pivot, so the pivot is added before the world
    // placing.
    const Mat4 m = world * glm::translate(Mat4(1.f), part.pivot);
    const auto& mesh = part.mesh;
    float first = 1e30f;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec3 a(m * Vec4(mesh.vertices[mesh.indices[i]].position, 1.f));
        const Vec3 b(m * Vec4(mesh.vertices[mesh.indices[i + 1]].position, 1.f));
        const Vec3 c(m * Vec4(mesh.vertices[mesh.indices[i + 2]].position, 1.f));
        // The usual ray and triangle test from two edges: u and v say how far the hit lies along
        // each edge, and `along` how far along the ray, in lengths of `dir`.
        const Vec3 e1 = b - a, e2 = c - a, p = glm::cross(dir, e2);
        const float det = glm::dot(e1, p);
        // The ray runs along the triangle's plane, or the triangle has no area; dividing by det
        // would give nonsense. The sign of det is not looked at, so triangles count from both
        // sides.
        if (std::abs(det) < 1e-9f) continue;
        const Vec3 t = from - a;
        const float u = glm::dot(t, p) / det;
        if (u < -slack || u > 1.f + slack) continue;
        const Vec3 q = glm::cross(t, e1);
        const float v = glm::dot(dir, q) / det;
        if (v < -slack || u + v > 1.f + slack) continue;
        const float along = glm::dot(e2, q) / det;
        // Keeps the nearest hit in front of the start; what lies behind `from` has a negative
        // distance.
        if (along > 0.f) first = std::min(first, along);
    }
    return first;
}

// Whether a ray from `from` along `dir` meets one of a model's triangles placed by `world`.
bool RayMeets(const render::Model& model, const Mat4& world, Vec3 from, Vec3 dir) {
    for (const render::ModelPart& part : model.parts)
        if (FirstMeeting(part, world, from, dir) < 1e30f) return true;
    return false;
}

// Whether the segment from `from` to `to` meets one of a part's triangles short of `to`; a hair of slack, so a
// segment along the edge two triangles share meets one of them.
bool SegmentMeets(const render::ModelPart& part, const Mat4& world, Vec3 from, Vec3 to) {
    // With the whole segment as direction, a distance of 1 is `to` itself. Stopping at 0.999 keeps
    // a surface that passes through `to` from counting as something in front of it.
    return FirstMeeting(part, world, from, to - from, 1e-4f) < 0.999f;
}

TEST(InsideHillRings, OnlyACameraInsideTheNearestRingAndBelowItsRidgeCannotSeeWhatLiesBehindIt) {
    struct Case {
        const char* what;
        Vec3 camera;
        float tilt;      // of the hills, degrees
        float squash;    // the hills' scale along Z
        bool inside;
    };
    // The ring counts as hiding something only if the camera is inside it and below its lowest
    // ridge, and only if it stands level and round. Height 9 is still below the ridge and 12 is
    // above it; a tilt of 5 degrees or a squash to 0.7 is enough to give up on it.
    const Case cases[] = {
        {"in the middle, low", {0, 3, 0}, 0, 1, true},
        {"over the far side of a course, higher", {110, 9, -60}, 0, 1, true},
        {"near the foot", {190, 1, 0}, 0, 1, true},
        {"above the lowest ridge", {0, 12, 0}, 0, 1, false},
        {"outside the ring", {300, 3, 0}, 0, 1, false},
        {"tilted hills", {0, 3, 0}, 5, 1, false},
        {"squashed hills", {0, 3, 0}, 0, 0.7f, false},
    };
    Items items;
    const render::LoadedModel* hills = items.Model("sky");
    const render::Model& model = hills->model;
    // Part 0 holds the hills that are seen from inside, part 1 what the nearest ring hides. The
    // rays below rely on this order.
    ASSERT_EQ(model.parts.size(), 2u);
    ASSERT_TRUE(model.parts[1].behindRing);
    ASSERT_FALSE(model.parts[1].mesh.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DrawItem> list{items.Item(0, hills, Vec3(0.f))};
        // The hills are squashed first and then tilted; the level, round cases get an identity
        // from both.
        list[0].world = glm::scale(glm::rotate(Mat4(1.f), glm::radians(c.tilt), Vec3(1, 0, 0)), Vec3(1, 1, c.squash));
        render::SceneView view;
        view.position = c.camera;
        EXPECT_EQ(render::InsideHillRings(view, list), c.inside);
        if (!c.inside) continue;
        // The corners and middles of what is left out (every fifth triangle of it) lie behind the rest of the hills.
        const auto& hidden = model.parts[1].mesh;
        // Fifteen indices are five triangles, which keeps the number of rays down, as each one is
        // tried against the whole of part 0.
        for (std::size_t i = 0; i + 2 < hidden.indices.size(); i += 15) {
            const Vec3 a = hidden.vertices[hidden.indices[i]].position, b = hidden.vertices[hidden.indices[i + 1]].position,
                       d = hidden.vertices[hidden.indices[i + 2]].position;
            for (const Vec3 p : {a, b, d, (a + b + d) / 3.f})
                ASSERT_TRUE(SegmentMeets(model.parts[0], list[0].world, c.camera, p)) << p.x << ", " << p.y << ", " << p.z;
        }
    }
    render::SceneView view;
    view.position = Vec3(0, 3, 0);
    EXPECT_FALSE(render::InsideHillRings(view, {})) << "no hills, nothing behind them";
}

// The triangles of the cells behind a ring, or of the others.
std::vector<std::array<Vec3, 3>> TrianglesOf(const render::StillScenery& still, bool behind) {
    // Takes the full copies only, each triangle as three world positions.
    std::vector<std::array<Vec3, 3>> out;
    for (const auto& [key, cell] : still.cells()) {
        if (render::StillScenery::IsBehindRing(key) != behind) continue;
        for (std::size_t i = 0; i + 2 < cell.copies[0].vertices.size(); i += 3)
            out.push_back({cell.copies[0].vertices[i].position, cell.copies[0].vertices[i + 1].position, cell.copies[0].vertices[i + 2].position});
    }
    return out;
}

TEST(StillScenery, TheFieldAndWhatLiesOnItBeyondTheNearestRingGoBehindItAndNothingThatCouldShow) {
    Items items;
    const render::LoadedModel* hills = items.Model("sky", Vec3(460.f, 60.f, 0.f));
    const render::LoadedModel* ground = items.Model("ground", Vec3(1200.f, 0.f, 1200.f));
    std::vector<DrawItem> list{items.Item(0, ground, Vec3(0.f)), items.Item(1, hills, Vec3(0.f))};
    render::StillScenery still;
    Settle(still, list);
    const render::SkyCover& ring = hills->model.skyCover;
    std::size_t field = 0, marks = 0, n = 0;
    // What went behind (every twentieth triangle of it) is hidden behind the ring's face from cameras inside it, low and
    // high, in the middle and near its foot.
    for (const auto& t : TrianglesOf(still, true)) {
        // Grass lies at height 0 and its marks within 2 cm above. Both are counted before the skip
        // below, so the totals take in each triangle and only the rays are thinned out.
        field += t[0].y == 0.f && t[1].y == 0.f && t[2].y == 0.f;
        marks += t[0].y > 0.f && t[0].y < 0.02f;
        if (n++ % 20) continue;
        for (const Vec3 camera : {Vec3(0, 3, 0), Vec3(110, 9, -60), Vec3(-190, 1, 0)}) {
            for (const Vec3 p : {t[0], t[1], t[2], (t[0] + t[1] + t[2]) / 3.f})
                ASSERT_TRUE(SegmentMeets(hills->model.parts[0], list[1].world, camera, p)) << p.x << ", " << p.y << ", " << p.z;
        }
    }
    // There are 30 by 30 squares of grass with two triangles each, so more than 900 means that
    // over half of them went behind the ring. If few did, the ray checks above would prove little.
    EXPECT_GT(field, 30u * 30u);
    EXPECT_GT(marks, 100u);
    // Whatever of the field and its marks comes within the ring's reach is drawn.
    for (const auto& t : TrianglesOf(still, true))
        for (const Vec3 p : {t[0], t[1], t[2]}) ASSERT_GT(glm::length(eng::Vec2(p.x, p.z)), ring.ringReach) << p.x << ", " << p.z;
    // In 63 directions round the middle, at four distances up to a metre short of the ring's
    // reach, the grass must still be in the cells drawn from everywhere.
    for (float a = 0.f; a < 6.283f; a += 0.1f)
        for (float r : {0.f, 100.f, ring.ringInner, ring.ringReach - 1.f}) {
            const Vec3 p(std::cos(a) * r, 0.f, std::sin(a) * r);
            ASSERT_TRUE(OnTheField(still, p)) << "a hole at " << p.x << ", " << p.z;
        }
    // The hills go: everything is drawn again. They come back after the field was merged: it goes behind again.
    const std::size_t behind = TrianglesOf(still, true).size();
    list.pop_back();
    // A single update: with the hills gone nothing hides the field, so it must leave the cells
    // behind the ring at once.
    still.Update(list);
    EXPECT_TRUE(TrianglesOf(still, true).empty());
    list.push_back(items.Item(1, hills, Vec3(0.f)));
    Settle(still, list);
    // The field was merged long before the hills returned, so its triangles have to be sorted
    // again when the ring appears, not just when they are merged themselves. The count must come
    // out as before.
    EXPECT_EQ(TrianglesOf(still, true).size(), behind);
    // They move: what is behind them is worked out again from their new place.
    list[1].world = glm::translate(Mat4(1.f), Vec3(400.f, 0.f, 0.f));
    // The moved hills need to settle and merge again before their ring counts. Distances are then
    // taken from x = 400, the ring's new middle.
    Settle(still, list);
    for (const auto& t : TrianglesOf(still, true))
        for (const Vec3 p : {t[0], t[1], t[2]}) ASSERT_GT(glm::length(eng::Vec2(p.x - 400.f, p.z)), ring.ringReach);
}

TEST(StillScenery, OnlyATriangleWhollyBeyondTheRingsReachAndBetweenItsFootAndRidgeGoesBehindIt) {
    Items items;
    const render::LoadedModel* hills = items.Model("sky", Vec3(460.f, 60.f, 0.f));
    const render::SkyCover& ring = hills->model.skyCover;
    // Two margins past the reach is clear of the limit, while the ridge height below is lowered by
    // just one margin and so sits right at the limit that still counts as hidden.
    const float far = ring.ringReach + 2.f * render::StillScenery::kRingMargin;
    const float ridge = ring.ringRidge - render::StillScenery::kRingMargin;
    struct Case {
        const char* what;
        std::array<Vec3, 3> corners;
        float tilt;  // of the hills, degrees
        bool behind;
    };
    // The later cases are those where looking at the corners is not enough. In one the corners lie
    // beyond the reach but an edge passes 100 m from the middle; in the next even the edges stay
    // outside, and the triangle covers the whole ring.
    const Case cases[] = {
        {"beyond the reach, on the ground", {Vec3(far, 0, 0), Vec3(far + 20, 0, 10), Vec3(far + 10, 0, -10)}, 0, true},
        {"just under the ridge", {Vec3(far, ridge, 0), Vec3(far + 20, ridge, 10), Vec3(far + 10, 0, -10)}, 0, true},
        {"down to the foot", {Vec3(far, ring.ringFoot, 0), Vec3(far + 20, 0, 10), Vec3(far + 10, 0, -10)}, 0, true},
        {"one corner over the ridge", {Vec3(far, ridge + 0.2f, 0), Vec3(far + 20, 0, 10), Vec3(far + 10, 0, -10)}, 0, false},
        {"one corner under the foot", {Vec3(far, ring.ringFoot - 0.1f, 0), Vec3(far + 20, 0, 10), Vec3(far + 10, 0, -10)}, 0, false},
        {"within the margin", {Vec3(ring.ringReach + 0.2f, 0, 0), Vec3(far + 20, 0, 10), Vec3(far + 10, 0, -10)}, 0, false},
        {"corners beyond, an edge across the ring", {Vec3(-far, 0, 100), Vec3(far, 0, 100), Vec3(0, 0, 2 * far)}, 0, false},
        {"round the middle", {Vec3(-3 * far, 0, -3 * far), Vec3(3 * far, 0, -3 * far), Vec3(0, 0, 3 * far)}, 0, false},
        {"behind tilted hills", {Vec3(far, 0, 0), Vec3(far + 20, 0, 10), Vec3(far + 10, 0, -10)}, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        render::Model model;
        render::ModelPart& part = model.parts.emplace_back();
        // A model of one triangle, placed without a move or turn, so that its corners can be found
        // again by exact comparison after the merge.
        render::MeshBuilder(part.mesh).Triangle(c.corners[0], c.corners[1], c.corners[2], Vec3(0, 1, 0));
        // New renderers and models for each case; only the hills are shared, as they do not
        // change.
        Items own;
        own.models.push_back(render::LoadModel(std::move(model)));
        std::vector<DrawItem> list{own.Item(0, own.models.back().get(), Vec3(0.f)), own.Item(1, hills, Vec3(0.f))};
        list[1].world = glm::rotate(Mat4(1.f), glm::radians(c.tilt), Vec3(1, 0, 0));
        render::StillScenery still;
        Settle(still, list);
        bool behind = false, found = false;
        // Searches the cells for the triangle's first corner and notes which kind of cell it is
        // in. The check on `found` keeps a triangle that was dropped from passing as one not
        // behind the ring.
        for (const auto& [key, cell] : still.cells())
            for (const auto& v : cell.copies[0].vertices)
                if (v.position == c.corners[0]) {
                    found = true;
                    behind = render::StillScenery::IsBehindRing(key);
                }
        ASSERT_TRUE(found);
        EXPECT_EQ(behind, c.behind);
    }
}

TEST(SkyHiddenBelow, OnlyHillsAllRoundOverAFieldHideTheSkyAndEveryRayBelowMeetsThem) {
    // A quarter turn down, straight below the camera: the answer when nothing of the sky is
    // hidden, since no direction lies under it.
    constexpr float kNothing = -1.5707964f;
    struct Case {
        const char* what;
        Vec3 camera;
        float groundSize;  // 0: no ground
        float tilt;        // of the hills, degrees
        float farPlane;
        bool hides;
    };
    // Hills hide the sky only along with a field that runs under them, and only if they are near
    // enough to be drawn. With the far plane at 150 m the ring itself is cut off and the sky shows
    // in its place.
    const Case cases[] = {
        {"in the middle, low", {0, 3, 0}, 1200, 0, 1000, true},
        {"over the far side of a course, higher", {110, 9, -60}, 1200, 0, 1000, true},
        {"above the lowest ridge", {0, 12, 0}, 1200, 0, 1000, false},
        {"outside the ring", {300, 3, 0}, 1200, 0, 1000, false},
        {"no field under the hills", {0, 3, 0}, 0, 0, 1000, false},
        {"a field that ends inside the ring", {0, 3, 0}, 300, 0, 1000, false},
        {"the ring beyond the far plane", {0, 3, 0}, 1200, 0, 150, false},
        {"tilted hills", {0, 3, 0}, 1200, 5, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Items items;
        std::vector<DrawItem> list;
        const render::LoadedModel* hills = items.Model("sky");
        list.push_back(items.Item(0, hills, Vec3(0.f)));
        list.back().world = glm::rotate(Mat4(1.f), glm::radians(c.tilt), Vec3(1, 0, 0));
        // Stays null in the case without a ground. The ray checks below use it unchecked, so a
        // case with `hides` set must have a ground size above 0.
        const render::LoadedModel* ground = nullptr;
        if (c.groundSize > 0.f) {
            ground = items.Model("ground", Vec3(c.groundSize, 0, c.groundSize));
            list.push_back(items.Item(1, ground, Vec3(0.f)));
        }
        render::SceneView view;
        view.position = c.camera;
        view.farPlane = c.farPlane;
        const float hidden = render::SkyHiddenBelow(view, list);
        if (!c.hides) {
            EXPECT_EQ(hidden, kNothing);
            continue;
        }
        // Above 0 means that the hidden part reaches over the horizon, to some height on the
        // hills.
        ASSERT_GT(hidden, 0.f);
        // Just under that elevation, and well below the horizon, every way round meets the hills or the field.
        for (int k = 0; k < 48; ++k) {
            const float azimuth = 6.2831853f * static_cast<float>(k) / 48.f;
            // From just under the answer down to 0.4 radians below level. For a camera 3 m up,
            // -0.05 meets the ground about 60 m away and -0.4 about 7 m away, so the rays try the
            // hills, the far field and the near field. With 48 directions that makes 192 rays a
            // case.
            for (float elevation : {hidden - 1e-3f, 0.f, -0.05f, -0.4f}) {
                const Vec3 dir(std::cos(elevation) * std::cos(azimuth), std::sin(elevation),
                               std::cos(elevation) * std::sin(azimuth));
                // Either one will do: near the horizon it is the hills that stop the ray, further
                // down the field in front of them.
                EXPECT_TRUE(RayMeets(hills->model, list[0].world, c.camera, dir) ||
                            RayMeets(ground->model, list[1].world, c.camera, dir))
                    << "azimuth " << azimuth << " elevation " << elevation;
            }
        }
    }
}

}  // namespace
