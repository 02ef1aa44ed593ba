/*
 * Covers two menu components: the chooser that saves the control scheme, and the marker that lets
 * taps pass through an image. The first test calls the chooser's methods by name and reads the
 * saved key and the panel. The second stacks an overlay on a button and presses the same point
 * before and after the marker is attached, so the marker is the only difference between the two
 * presses.
 */
#include "frontend/ControllSelection.h"
#include "frontend/GraphicIgnoreRaycast.h"
#include "tests/raceflow/RaceFlowFixture.h"

namespace {

class ControlsTest : public raceflow_test::RaceFlowFixture {};

TEST_F(ControlsTest, ChooserSavesTheSchemeAndClosesItsPanel) {
    ControllSelection* chooser = nullptr;
    eng::SceneObject* panel = nullptr;
    Build([&](eng::Scene& s) {
        panel = raceflow_test::RaceScene::Hidden(s, "ControlPanel");
        chooser = &s.CreateObject("Chooser").Attach<ControllSelection>();
        chooser->ControlPanel = panel;
    });
    EXPECT_EQ(store.GetInt("tilt"), 0);  // fresh install: tilt control
    // Pressed by name, as the menu's buttons reach it.
    eng::SceneObject& menu = chooser->object();
    ASSERT_TRUE(menu.CallByName("ControlOpen"));
    EXPECT_TRUE(panel->shown());
    ASSERT_TRUE(menu.CallByName("swap"));
    EXPECT_EQ(store.GetInt("tilt"), 1);
    EXPECT_FALSE(panel->shown());
    ASSERT_TRUE(menu.CallByName("ControlOpen"));
    ASSERT_TRUE(menu.CallByName("tilt"));
    EXPECT_EQ(store.GetInt("tilt"), 0);
    // A missing key also reads as 0, as the first check shows, so only this proves that tilt was
    // written.
    EXPECT_TRUE(store.HasKey("tilt"));
    EXPECT_FALSE(panel->shown());
}

TEST_F(ControlsTest, TapPassesThroughAnElementThatIgnoresHits) {
    int clicks = 0;
    struct Counter : eng::Component {
        // Points to the test's own variable, so the count can be read without finding the
        // component again.
        int* clicks = nullptr;
        void Count() { ++*clicks; }
    };
    // The button refers to its target by type and method name, so both must be registered before
    // it is pressed.
    eng::TypeRegistry::Global().Add<Counter>("ClickCounter").Method("Count", &Counter::Count);
    eng::SceneObject* cover = nullptr;
    Build([&](eng::Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        canvas.Attach<eng::Canvas>();
        auto& target = s.CreateObject("CounterObject");
        target.Attach<Counter>().clicks = &clicks;
        auto& button = s.CreateObject("PlayButton", &canvas);
        button.Attach<eng::UIRect>();
        button.Attach<eng::Image>();
        button.Attach<eng::Button>().onClick = {{&target, "ClickCounter", "Count", std::nullopt}};
        // Created after the button under the same canvas, which puts it on top where the two
        // overlap.
        cover = &s.CreateObject("Overlay", &canvas);
        cover->Attach<eng::UIRect>();
        cover->Attach<eng::Image>();
    });
    engine.SetScreenSize(1280, 720);
    // Half of 1280 by 720, a point that both elements cover.
    const eng::Vec2 centre{640.f, 360.f};
    EXPECT_FALSE(eng::UiSystem::Press(engine, centre));  // the plain overlay takes the tap
    EXPECT_EQ(clicks, 0);
    cover->Attach<GraphicIgnoreRaycast>();
    EXPECT_TRUE(eng::UiSystem::Press(engine, centre));
    // The count is read after a frame, so the test does not depend on the click arriving within
    // Press itself.
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(cover->Find<eng::Image>(), nullptr);  // still drawn
}

}  // namespace
