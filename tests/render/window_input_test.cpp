// The window's input mapping.
#include <gtest/gtest.h>

#include "apps/window/InputMapper.h"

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
