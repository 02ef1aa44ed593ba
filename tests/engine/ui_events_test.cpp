// The UI's handler lists: a button's clicks run every handler in order, and an element hears the press that lands
// on it and the release of that same pointer, wherever the pointer is when it goes up.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/ui/Ui.h"

using namespace eng;

namespace {

struct Recorder : Component {
    // Static, so what was heard outlives a destroyed component or a reloaded scene, and both
    // controls write to one list in order. SetUp has to clear it, or one test's entries would
    // reach the next.
    static std::vector<std::string> heard;
    void First() { heard.push_back("First"); }
    void Second() { heard.push_back("Second"); }
    void Down() { heard.push_back("Down " + name()); }
    void Up() { heard.push_back("Up " + name()); }
};
std::vector<std::string> Recorder::heard;

struct UiEvents : ::testing::Test {
    Engine engine;
    SceneObject* left = nullptr;
    SceneObject* right = nullptr;
    void SetUp() override {
        Recorder::heard.clear();
        TypeRegistry::Global()
            .Add<Recorder>("Recorder")
            .Method("First", &Recorder::First)
            .Method("Second", &Recorder::Second)
            .Method("Down", &Recorder::Down)
            .Method("Up", &Recorder::Up);
        RegisterUiComponents();
        UiSystem::Install(engine);
        // Runs again on every load of "T", so left and right then point at the new scene's
        // objects.
        engine.RegisterScene("T", [this](Scene& s) {
            auto& canvas = s.CreateObject("Canvas");
            canvas.Attach<Canvas>();
            // Two held controls side by side, each reporting to itself.
            auto make = [&](const char* name, float x) -> SceneObject& {
                auto& o = s.CreateObject(name, &canvas);
                auto& r = o.Attach<UIRect>();
                // With both anchors at one corner the offsets alone set the box: Left covers x 0
                // to 100 and Right 200 to 300, so 50 and 250 fall in their middles.
                r.anchorMin = r.anchorMax = {0.f, 0.f};
                r.offsetMin = {x, 0.f};
                r.offsetMax = {x + 100.f, 100.f};
                o.Attach<Recorder>();
                auto& image = o.Attach<Image>();
                image.onPress = {{&o, "Recorder", "Down", std::nullopt}};
                image.onRelease = {{&o, "Recorder", "Up", std::nullopt}};
                return o;
            };
            left = &make("Left", 0.f);
            right = &make("Right", 200.f);
        });
        engine.LoadScene("T");
    }
    // Both flags are set anew each time, so a press lasts one frame; a pointer that is merely held
    // is passed as false, false.
    void Frame(bool down, bool up, Vec2 at) {
        engine.input().pointerDown = down;
        engine.input().pointerUp = up;
        engine.input().pointerPosition = at;
        engine.Frame();
    }
};

TEST_F(UiEvents, AButtonRunsItsHandlersInTheirOrder) {
    auto& button = left->Attach<Button>();
    // Second is listed twice and must run twice, so handlers are neither merged nor sorted.
    button.onClick = {{left, "Recorder", "Second", std::nullopt}, {left, "Recorder", "First", std::nullopt},
                      {left, "Recorder", "Second", std::nullopt}};
    // Without this, the image's own press handler could add "Down Left" among the clicks.
    left->Find<Image>()->onPress.clear();
    EXPECT_TRUE(UiSystem::Press(engine, {50, 50}));
    EXPECT_EQ(Recorder::heard, (std::vector<std::string>{"Second", "First", "Second"}));
}

TEST_F(UiEvents, TheReleaseGoesToTheElementThePressLandedOnWhereverThePointerIs) {
    Frame(true, false, {50, 50});
    EXPECT_EQ(Recorder::heard, std::vector<std::string>{"Down Left"});
    Frame(false, false, {250, 50});  // held, moved over the other control: nothing
    Frame(false, true, {250, 50});
    EXPECT_EQ(Recorder::heard, (std::vector<std::string>{"Down Left", "Up Left"}));
    Frame(false, true, {250, 50});  // a second release has no press to end
    Frame(false, true, {50, 50});
    EXPECT_EQ(Recorder::heard.size(), 2u);
}

TEST_F(UiEvents, AReleaseAndTheNextPressInOneFrameEndTheOldHoldFirst) {
    Frame(true, false, {50, 50});
    // Left's release has to be served before the press on Right replaces the hold. The pointer is
    // already over Right, so position cannot decide who hears the release.
    Frame(true, true, {250, 50});
    // This point lies outside both controls, yet Right still hears its release.
    Frame(false, true, {0, 400});
    EXPECT_EQ(Recorder::heard, (std::vector<std::string>{"Down Left", "Up Left", "Down Right", "Up Right"}));
}

TEST_F(UiEvents, APressOnNothingHearsNoReleaseAndKeepsAHoldGoing) {
    Frame(true, false, {50, 50});
    Frame(true, false, {-10000, -10000});  // a keyboard tap lands on nothing
    // The miss in between must not have cleared the hold on Left, or "Up Left" would be absent.
    Frame(false, true, {50, 50});
    EXPECT_EQ(Recorder::heard, (std::vector<std::string>{"Down Left", "Up Left"}));
}

TEST_F(UiEvents, AHiddenElementStillHearsItsReleaseButADestroyedOneDoesNot) {
    Frame(true, false, {50, 50});
    left->SetShown(false);
    Frame(false, true, {50, 50});
    EXPECT_EQ(Recorder::heard, (std::vector<std::string>{"Down Left", "Up Left"}));
    Frame(true, false, {250, 50});
    // The press on Right made the third entry, "Down Right". The count must stay at 3, since the
    // destroyed object gets no release.
    engine.Destroy(*right);
    Frame(false, false, {250, 50});
    Frame(false, true, {250, 50});
    EXPECT_EQ(Recorder::heard.size(), 3u);
}

TEST_F(UiEvents, ASceneChangeForgetsTheHeldElement) {
    Frame(true, false, {50, 50});
    // The reload puts a new Left at the same place. The release over it must add nothing, so the
    // hold may not pass to an element by name or position.
    engine.LoadScene("T");
    Frame(false, true, {50, 50});
    EXPECT_EQ(Recorder::heard, std::vector<std::string>{"Down Left"});
}

}  // namespace
