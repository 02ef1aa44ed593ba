// The window's input mapping, and the automation's questions as the browser page asks them.
#include <gtest/gtest.h>

#include "apps/window/Automation.h"
#include "apps/window/InputMapper.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"

namespace {

TEST(InputMapper, PressesBetweenLogicFramesEachGetAFrame) {
    window::InputMapper m;
    eng::Input in;
    m.PointerPressed({10, 20});
    m.PointerReleased();
    m.PointerPressed({30, 40});
    m.ApplyTo(in);
    EXPECT_TRUE(in.pointerDown);
    EXPECT_EQ(in.pointerPosition, eng::Vec2(10, 20));
    in.ClearFrame();
    m.ApplyTo(in);
    EXPECT_TRUE(in.pointerDown);
    EXPECT_EQ(in.pointerPosition, eng::Vec2(30, 40));
    EXPECT_TRUE(in.pointerHeld);
    in.ClearFrame();
    m.ApplyTo(in);
    EXPECT_FALSE(in.pointerDown);
}

// The release of a press is an event of a later frame than the press; a finger held down is held meanwhile.
TEST(InputMapper, ReleasesComeAfterTheirPress) {
    window::InputMapper m;
    eng::Input in;
    m.PointerPressed({5, 5});
    m.PointerReleased();  // a quick tap: down and up between two logic frames
    m.ApplyTo(in);
    EXPECT_TRUE(in.pointerDown);
    EXPECT_FALSE(in.pointerUp);
    EXPECT_TRUE(in.pointerHeld);
    in.ClearFrame();
    m.ApplyTo(in);
    EXPECT_FALSE(in.pointerDown);
    EXPECT_TRUE(in.pointerUp);
    EXPECT_FALSE(in.pointerHeld);
    in.ClearFrame();

    m.PointerPressed({5, 5});  // held over several frames
    m.ApplyTo(in);
    in.ClearFrame();
    m.ApplyTo(in);
    EXPECT_TRUE(in.pointerHeld);
    EXPECT_FALSE(in.pointerUp);
    in.ClearFrame();
    m.PointerReleased();
    m.PointerReleased();  // a second release of the same press is none
    m.ApplyTo(in);
    EXPECT_TRUE(in.pointerUp);
    in.ClearFrame();
    m.ApplyTo(in);
    EXPECT_FALSE(in.pointerUp);

    m.Tap();  // Space: a press that is never released by the pointer
    m.PointerReleased();
    in.ClearFrame();
    m.ApplyTo(in);
    EXPECT_TRUE(in.pointerDown);
    in.ClearFrame();
    m.ApplyTo(in);
    EXPECT_FALSE(in.pointerUp);
}

TEST(InputMapper, DeviceTiltUnlessAnArrowIsHeld) {
    window::InputMapper m;
    eng::Input in;
    m.SetDeviceAcceleration({0.7f, -0.2f, -0.6f});
    m.ApplyTo(in);
    EXPECT_EQ(in.acceleration, eng::Vec3(0.7f, -0.2f, -0.6f));
    m.ArrowHeld(eng::Key::Left, true);
    m.ApplyTo(in);
    EXPECT_EQ(in.acceleration, eng::Vec3(-1.f, -0.2f, -0.6f));
    m.ArrowHeld(eng::Key::Left, false);
    m.ApplyTo(in);
    EXPECT_EQ(in.acceleration, eng::Vec3(0.7f, -0.2f, -0.6f));
}

TEST(Automation, AnswersQuestionsOnlyWhenAsked) {
    eng::Engine engine;
    window::AutomationHost host;
    host.engine = &engine;
    window::Automation a(host);
    engine.store().SetInt("TotalCoins", 40);
    EXPECT_EQ(a.Ask("store TotalCoins"), "store 40");
    EXPECT_EQ(a.Ask("store Nothing"), "store absent");
    EXPECT_EQ(a.Ask("scene"), "scene none");
    EXPECT_EQ(a.Ask("frames 3").rfind("error frames:", 0), 0u);
    EXPECT_EQ(a.Ask("tap").rfind("error tap:", 0), 0u);
    EXPECT_EQ(a.Ask("ad close").rfind("error ad:", 0), 0u);
    EXPECT_EQ(a.Ask("nonsense"), "error unknown command \"nonsense\"");
}

TEST(InputMapper, SpaceTapsOffScreenEscapeAndArrows) {
    window::InputMapper m;
    eng::Input in;
    m.PointerMoved({640, 360});
    m.Tap();
    m.KeyReleased(eng::Key::Escape);
    m.ArrowHeld(eng::Key::Left, true);
    m.ApplyTo(in);
    EXPECT_TRUE(in.pointerDown);
    EXPECT_LT(in.pointerPosition.x, 0.f);  // a tap from the keyboard never lands on a button
    EXPECT_TRUE(in.keyReleased(eng::Key::Escape));
    EXPECT_FLOAT_EQ(in.acceleration.x, -1.f);
    in.ClearFrame();
    m.ArrowHeld(eng::Key::Left, false);
    m.ArrowHeld(eng::Key::Right, true);
    m.ApplyTo(in);
    EXPECT_EQ(in.pointerPosition, eng::Vec2(640, 360));
    EXPECT_FALSE(in.keyReleased(eng::Key::Escape));
    EXPECT_TRUE(in.keyReleased(eng::Key::Left));
    EXPECT_FLOAT_EQ(in.acceleration.x, 1.f);
}

}  // namespace
