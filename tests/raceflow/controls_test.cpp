#include "frontend/ControllSelection.h"
#include "frontend/DragExample.h"
#include "frontend/GraphicIgnoreRaycast.h"
#include "tests/raceflow/RaceFlowFixture.h"

namespace {

class ControlsTest : public raceflow_test::RaceFlowFixture {};

TEST_F(ControlsTest, ChooserSavesTheSchemeAndClosesItsPanel) {
    ControllSelection* chooser = nullptr;
    eng::GameObject* panel = nullptr;
    Build([&](eng::Scene& s) {
        panel = raceflow_test::RaceScene::Hidden(s, "ControlPanel");
        chooser = &s.CreateObject("Chooser").AddComponent<ControllSelection>();
        chooser->ControlPanel = panel;
    });
    EXPECT_EQ(store.GetInt("tilt"), 0);  // fresh install: tilt control
    chooser->ControlOpen();
    EXPECT_TRUE(panel->activeSelf());
    chooser->swap();
    EXPECT_EQ(store.GetInt("tilt"), 1);
    EXPECT_FALSE(panel->activeSelf());
    chooser->ControlOpen();
    chooser->tilt();
    EXPECT_EQ(store.GetInt("tilt"), 0);
    EXPECT_TRUE(store.HasKey("tilt"));
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(ControlsTest, ChooserButtonsReachItByName) {
    const auto* type = eng::TypeRegistry::Global().Find("ControllSelection");
    ASSERT_NE(type, nullptr);
    for (const char* m : {"ControlOpen", "tilt", "swap"}) EXPECT_NE(type->FindMethod(m), nullptr) << m;
    EXPECT_NE(type->FindField("ControlPanel"), nullptr);
}

TEST_F(ControlsTest, TapPassesThroughAnElementThatIgnoresHits) {
    int clicks = 0;
    struct Counter : eng::Component {
        int* clicks = nullptr;
        void Count() { ++*clicks; }
    };
    eng::TypeRegistry::Global().Add<Counter>("ClickCounter").Method("Count", &Counter::Count);
    eng::GameObject* cover = nullptr;
    Build([&](eng::Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<eng::Canvas>();
        auto& target = s.CreateObject("CounterObject");
        target.AddComponent<Counter>().clicks = &clicks;
        auto& button = s.CreateObject("PlayButton", &canvas);
        button.AddComponent<eng::UIRect>();
        button.AddComponent<eng::Image>();
        button.AddComponent<eng::Button>().onClick = {{&target, "ClickCounter", "Count", std::nullopt}};
        cover = &s.CreateObject("Overlay", &canvas);
        cover->AddComponent<eng::UIRect>();
        cover->AddComponent<eng::Image>();
    });
    engine.SetScreenSize(1280, 720);
    const eng::Vec2 centre{640.f, 360.f};
    EXPECT_FALSE(eng::UiSystem::Press(engine, centre));  // the plain overlay takes the tap
    EXPECT_EQ(clicks, 0);
    cover->AddComponent<GraphicIgnoreRaycast>();
    EXPECT_TRUE(eng::UiSystem::Press(engine, centre));
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(cover->GetComponent<eng::Image>(), nullptr);  // still drawn
}

TEST_F(ControlsTest, DragExampleIsPlaceableAndDoesNothing) {
    Build([&](eng::Scene& s) { s.CreateObject("Menu").AddComponent<DragExample>(); });
    Frames(3);
    EXPECT_NE(eng::TypeRegistry::Global().Find("DragExample"), nullptr);
    EXPECT_TRUE(engine.log().lines().empty());
}

}  // namespace
