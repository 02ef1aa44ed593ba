// The window's input mapping and the automation's command words.
#include <gtest/gtest.h>

#include "apps/window/Automation.h"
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

// A click faster than a logic frame still reaches a held control as a press and then a release.
TEST(InputMapper, AReleaseComesInTheFrameAfterItsPressAndBeforeTheNextPress) {
    window::InputMapper m;
    eng::Input in;
    m.PointerPressed({10, 20});
    m.PointerReleased();
    m.PointerPressed({30, 40});
    m.PointerReleased();
    const struct {
        bool down, up, held;
    } frames[] = {{true, false, true}, {true, true, true}, {false, true, false}, {false, false, false}};
    for (const auto& f : frames) {
        m.ApplyTo(in);
        EXPECT_EQ(in.pointerDown, f.down);
        EXPECT_EQ(in.pointerUp, f.up);
        EXPECT_EQ(in.pointerHeld, f.held);
        in.ClearFrame();
    }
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

TEST(Automation, SplitsWordsWithQuotesAndComments) {
    using V = std::vector<std::string>;
    EXPECT_EQ(window::SplitCommand("click \"Round/Quater Final\"  # the third round"), (V{"click", "Round/Quater Final"}));
    EXPECT_EQ(window::SplitCommand("  frames\t3 "), (V{"frames", "3"}));
    EXPECT_EQ(window::SplitCommand("# nothing"), V{});
    EXPECT_EQ(window::SplitCommand("text \"\""), (V{"text", ""}));
}

}  // namespace
