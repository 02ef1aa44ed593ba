// The recorder watches a game played as a window plays it (input set before each frame, no frame behind an ad),
// and its script, replayed by a session, gives the game the same input on the same frames and ends the same way.
#include <gtest/gtest.h>

#include <functional>

#include "apps/commands/Recorder.h"
#include "tests/commands/TinyGame.h"

namespace {

using commands_test::Seen;
using commands_test::TinyGame;

// What a window's input mapping hands the engine for one frame.
struct WindowInput {
    bool down = false;
    eng::Vec2 at{0.f};
    bool held = false;
    bool up = false;
    bool escape = false;
    float tilt = 0.f;
};

// The tiny game in a pretend window, recorded.
struct RecordedWindow {
    TinyGame game;
    std::string script;
    cmd::Recorder recorder{[this](const std::string& text) { script += text; }};
    float tilt = 0.f;

    // `start`: what the install holds before the session.
    explicit RecordedWindow(const std::function<void(TinyGame&)>& start = {}) {
        if (start) start(game);
        recorder.Begin(game.engine, game.ads, 1);
        game.engine.LoadScene(0);
    }
    bool upWaiting = false;  // the pointer went up behind an ad: the next frame hears it

    void Frame(const WindowInput& in) {
        if (game.ads.suspended()) {  // the window runs no frame behind an ad
            upWaiting = upWaiting || in.up;
            return;
        }
        eng::Input& i = game.engine.input();
        i.pointerDown = in.down;
        i.pointerUp = in.up || upWaiting;
        upWaiting = false;
        i.pointerHeld = in.held;
        if (in.down) i.pointerPosition = in.at;
        if (in.escape) i.ReleaseKey(eng::Key::Escape);
        i.acceleration.x = tilt;
        recorder.BeforeFrame(game.engine);
        game.engine.Frame();
    }
    void Idle(int n) {
        for (int k = 0; k < n; ++k) Frame({});
    }
    // A click quicker than a frame: down and up before the frame runs; the engine hears the up next frame.
    void QuickClick(eng::Vec2 at) {
        Frame({true, at, false});
        Frame({false, {}, false, true});
    }
    void Hold(eng::Vec2 at, int frames) {
        Frame({true, at, true});
        for (int k = 1; k < frames; ++k) Frame({false, {}, true});
        Frame({false, {}, false, true});
    }
};

// Plays a recorded script on a fresh game; every line must succeed.
std::vector<Seen> Replay(const std::string& script, std::string& failures) {
    TinyGame game;
    cmd::HeadlessHost host(game.engine, game.ads);
    cmd::Session session(host);
    const auto commands = cmd::ParseScript(script);
    for (const auto& c : commands) session.Check(c);
    for (const auto& c : commands) {
        const cmd::Reply r = session.Run(c);
        if (!r.ok()) failures += "line " + std::to_string(c.line) + ": " + r.error + "\n";
        if (session.finished()) break;
    }
    return game.seen;
}

TEST(Recorder, AReplayGivesTheGameTheSameInputOnTheSameFrames) {
    RecordedWindow w;
    w.Idle(3);
    w.QuickClick({200.f, 200.f});                         // click on Play
    w.Idle(2);
    w.Hold({190.f, 210.f}, 4);                            // Play held down for four frames
    w.tilt = 0.5f;
    w.Idle(2);
    w.QuickClick({-10000.f, -10000.f});                   // Space: a tap that reaches no button
    w.tilt = 0.f;
    w.QuickClick({200.f, 500.f});                         // on the plain element: no button
    w.QuickClick({400.f, 200.f});                         // Advert: an interstitial comes up
    ASSERT_TRUE(w.game.ads.suspended());
    w.Idle(4);                                            // no frames behind it
    ASSERT_TRUE(w.game.ads.Close());
    w.recorder.AdEnded(cmd::AdChoice::Close, w.game.ads);
    w.Idle(5);                                            // the first hears the pointer go up
    w.Frame({false, {}, false, false, true});             // the back key quits
    w.recorder.Finish(w.game.engine);

    for (const char* line : {"seed 1\n", "ads velto interstitial nofill\n", "frames 3\nclick Canvas/Play\n",
                             "press Canvas/Play\nframes 3\nrelease Canvas/Play\n", "tilt 0.5\n", "tap\n",
                             "click Canvas/Advert\nad close\n", "expect store clicks 2\nkey escape\n",
                             "expect scene Menu\n"})
        EXPECT_NE(w.script.find(line), std::string::npos) << line << "\n" << w.script;
    EXPECT_EQ(w.recorder.shifted(), 0);

    std::string failures;
    const std::vector<Seen> replayed = Replay(w.script, failures);
    EXPECT_EQ(failures, "") << w.script;
    ASSERT_EQ(replayed.size(), w.game.seen.size()) << w.script;
    for (std::size_t i = 0; i < replayed.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(replayed[i], w.game.seen[i]);
    }
}

// Two inputs on one frame replay on consecutive frames; the session still ends where it ended.
TEST(Recorder, InputsSharingAFrameReplayOneAfterTheOther) {
    RecordedWindow w([](TinyGame& g) {
        g.store.SetInt("TotalCoins", 1200);  // a save from earlier sessions
        g.engine.SetScreenSize(844, 390);
    });
    w.QuickClick({400.f * 0.59763f, 200.f * 0.59763f});  // Advert, laid out on the phone's screen
    ASSERT_TRUE(w.game.ads.Close());
    w.recorder.AdEnded(cmd::AdChoice::Close, w.game.ads);
    w.Frame({true, {-10000.f, -10000.f}, false});        // a tap on the first frame after the ad
    w.Idle(6);
    w.recorder.Finish(w.game.engine);
    EXPECT_EQ(w.recorder.shifted(), 1);
    EXPECT_NE(w.script.find("screen 844 390\n"), std::string::npos) << w.script;
    EXPECT_NE(w.script.find("store set TotalCoins int 1200\n"), std::string::npos) << w.script;
    EXPECT_NE(w.script.find("expect store TotalCoins 1200\n"), std::string::npos) << w.script;

    std::string failures;
    const std::vector<Seen> replayed = Replay(w.script, failures);
    EXPECT_EQ(failures, "") << w.script;
    EXPECT_EQ(replayed.size(), w.game.seen.size());
}

// A copy taken mid-session (the page's download while the game goes on) is a whole script that replays to where
// the session stood then, press held and idle frames included, and the recording goes on undisturbed.
TEST(Recorder, ACopyMidSessionReplaysToThatPointAndTheRecordingGoesOn) {
    RecordedWindow w;
    w.Idle(2);
    w.QuickClick({200.f, 200.f});  // click on Play
    w.Frame({true, {190.f, 210.f}, true});
    for (int k = 0; k < 3; ++k) w.Frame({false, {}, true});  // Play still held: the copy is taken mid-press
    const std::string before = w.script;
    const std::string copy = w.script + w.recorder.EndingNow(w.game.engine);
    EXPECT_EQ(w.script, before) << "the copy wrote into the recording";
    const std::size_t framesAtCopy = w.game.seen.size();
    w.Frame({false, {}, false, true});
    w.Idle(4);
    w.recorder.Finish(w.game.engine);

    EXPECT_NE(copy.find("press Canvas/Play\n"), std::string::npos) << copy;
    EXPECT_NE(copy.find("expect store clicks 2\n"), std::string::npos) << copy;
    std::string failures;
    EXPECT_GE(Replay(copy, failures).size(), framesAtCopy) << copy;
    EXPECT_EQ(failures, "") << copy;

    failures.clear();
    const std::vector<Seen> replayed = Replay(w.script, failures);
    EXPECT_EQ(failures, "") << w.script;
    EXPECT_EQ(replayed, w.game.seen) << w.script;
}

}  // namespace
