/*
 * Steps a race scene frame by frame and checks what the start countdown draws, when it lets the
 * opponents go and how it behaves under pauses, other screen sizes, modes and rounds.
 * BuildCountdown sets up five path followers, a player object, a tap button and the timer; the
 * tests then advance frames and read the last label drawn, the enabled flags of the followers and
 * the shared race state. At 30 frames a second each digit lasts 30 frames and GO comes at about
 * frame 120. The mode is set before the scene is built.
 */
#include "opponents/AIAnimator.h"
#include "race/GuiController.h"
#include "race/Start_timer.h"
#include "tests/race/RaceFixture.h"

namespace {
using race_test::RaceFixture;

const char* const kCycles[] = {"Cycle 2", "Cycle 3", "Cycle 4", "Cycle 5", "Cycle 6"};

class CountdownTest : public RaceFixture {
protected:
    Start_timer* timer = nullptr;
    eng::SceneObject* button = nullptr;
    eng::SceneObject* playerCycle = nullptr;
    std::vector<AIAnimator*> field;  // in the order of kCycles

    void BuildCountdown() {
        Build([&](eng::Scene& s) {
            auto& track = StraightPath(s, "Track");
            for (const char* name : kCycles) {
                auto& a = s.CreateObject(name).Attach<AIAnimator>();
                a.spline = &track;
                // Appended on each build, so a test that builds more than once has to empty the
                // vector first, or Moving() would walk riders of an earlier scene.
                field.push_back(&a);
            }
            playerCycle = &s.CreateObject("Cycle 1");
            playerCycle->setTag("bodies");
            button = &s.CreateObject("Tap here");
            // Starts hidden, so finding it shown in the first frame proves that the timer switched
            // it on.
            button->SetShown(false);
            timer = &s.CreateObject("Timer").Attach<Start_timer>();
            timer->btntexture = button;
        });
        engine.SetScreenSize(1024, 768);
    }

    std::string Label() {
        const auto& labels = engine.gui().labels();
        return labels.empty() ? std::string("<none>") : labels.back().text;
    }
    // '+' for an opponent whose follower is on, '-' for one held, in the order of kCycles.
    std::string Moving() {
        std::string out;
        for (auto* a : field) out += a->enabled() ? '+' : '-';
        return out;
    }
    // Runs to frame `n` of the race.
    void ToFrame(long n) { Frames(static_cast<int>(n - engine.time().frameCount())); }
};

TEST_F(CountdownTest, NothingForASecondThenThreeTwoOneAndGo) {
    Mode("QuickRace");
    BuildCountdown();
    struct Moment {
        long frame;
        const char* label;
        bool pedalling;
    };
    // Each change is bracketed by the frames around it, for example "3" to "2" by 59 and 61, which
    // leaves the boundary frame itself open. The frames must ascend, because ToFrame can only run
    // forward.
    const Moment timeline[] = {
        {1, "<none>", false}, {29, "<none>", false}, {31, "3", false},      {59, "3", false},
        {61, "2", false},     {89, "2", false},      {91, "1", false},      {119, "1", false},
        {121, " GO!! ", true}, {135, " GO!! ", true}, {137, "<none>", true}, {300, "<none>", true},
    };
    for (const auto& m : timeline) {
        ToFrame(m.frame);
        SCOPED_TRACE(testing::Message() << "frame " << m.frame);
        EXPECT_EQ(Label(), m.label);
        EXPECT_EQ(Start_timerState::padle_anim, m.pedalling);
        EXPECT_EQ(button->shown(), !m.pedalling);
        EXPECT_EQ(Moving(), m.pedalling ? "+++++" : "-----");
        // GO is taken down half a second after it appears: 120 + 15 = 135, so 135 still shows it
        // and 137 does not.
        EXPECT_EQ(timer->hidetimer, m.frame >= 137);
    }
    // The scene handed the timer only the button, so the timer has to find the player object by
    // itself.
    EXPECT_EQ(timer->PlayerCycle, playerCycle);
}

TEST_F(CountdownTest, LabelSitsLeftAboveTheCentreOfTheReferenceScreenAndStretches) {
    Mode("QuickRace");
    BuildCountdown();
    ToFrame(45);
    ASSERT_EQ(engine.gui().labels().size(), 1u);
    const eng::Rect r = engine.gui().labels()[0].rect;
    // Half the screen less 50 on both axes: 1024 / 2 - 50 = 462 and 768 / 2 - 50 = 334.
    EXPECT_FLOAT_EQ(r.x, 462.f);
    EXPECT_FLOAT_EQ(r.y, 334.f);
    EXPECT_FLOAT_EQ(r.width, 50.f);
    engine.SetScreenSize(2048, 1536);
    Frames(1);
    const eng::Rect big = engine.gui().labels()[0].rect;
    EXPECT_FLOAT_EQ(big.x, 924.f);
    EXPECT_FLOAT_EQ(big.y, 668.f);
    EXPECT_FLOAT_EQ(big.width, 100.f);
    EXPECT_FLOAT_EQ(big.height, 100.f);
    engine.SetScreenSize(2048, 768);  // another aspect: stretched unevenly
    Frames(1);
    const eng::Rect wide = engine.gui().labels()[0].rect;
    // The axes scale separately: 2048 / 1024 doubles the width to 100, while 768 / 768 leaves the
    // height at 50.
    EXPECT_FLOAT_EQ(wide.width, 100.f);
    EXPECT_FLOAT_EQ(wide.height, 50.f);
    EXPECT_FLOAT_EQ(timer->scale.x, 2.f);
    EXPECT_EQ(engine.gui().matrix, eng::Mat4(1.f));  // the matrix it found is put back
}

TEST_F(CountdownTest, PauseHidesTheDigitAndHoldsTheCountdown) {
    Mode("QuickRace");
    BuildCountdown();
    ToFrame(70);
    EXPECT_EQ(Label(), "2");
    GuiControllerState::pause = true;
    engine.time().setTimeScale(0.f);
    // Counted as game time, these frames would lead from frame 70 far past GO; the "2" after
    // resuming shows that they were not.
    Frames(200);
    EXPECT_EQ(Label(), "<none>");
    EXPECT_EQ(Moving(), "-----");
    GuiControllerState::pause = false;
    engine.time().setTimeScale(1.f);
    Frames(1);
    EXPECT_EQ(Label(), "2");
}

TEST_F(CountdownTest, GoStaysUpWhilePausedUntilHalfASecondOfGameTimeAfterIt) {
    Mode("QuickRace");
    BuildCountdown();
    ToFrame(125);
    EXPECT_EQ(Label(), " GO!! ");
    GuiControllerState::pause = true;
    engine.time().setTimeScale(0.f);
    Frames(100);
    EXPECT_EQ(Label(), " GO!! ");
    EXPECT_FALSE(timer->hidetimer);
    GuiControllerState::pause = false;
    engine.time().setTimeScale(1.f);
    // GO had been up for about 5 frames when the pause began. Eight more make 13 of its 15, so it
    // still shows; the next five make 18 and it is gone.
    Frames(8);
    EXPECT_EQ(Label(), " GO!! ");
    Frames(5);
    EXPECT_EQ(Label(), "<none>");
}

struct FieldCase {
    std::optional<std::string> mode;
    int round;
    const char* held;  // in the order "Cycle 2", "Cycle 3", "Cycle 4", "Cycle 5", "Cycle 6"
};

TEST_F(CountdownTest, FieldHeldAndReleasedByModeAndRound) {
    // A quick race holds all five whatever the round. Tournament rounds 1 to 5 hold a set of their
    // own, and round 3 frees Cycle 2 and Cycle 4 rather than the first two. Rounds outside 1 to 5,
    // no mode and a mode in other letter case hold nobody.
    const FieldCase cases[] = {
        {"QuickRace", 0, "-----"},  {"QuickRace", 4, "-----"},  {"Tournament", 1, "-----"},
        {"Tournament", 2, "+----"}, {"Tournament", 3, "+-+--"}, {"Tournament", 4, "+++--"},
        {"Tournament", 5, "++++-"}, {"Tournament", 0, "+++++"}, {"Tournament", 6, "+++++"},
        {std::nullopt, 1, "+++++"}, {"tournament", 1, "+++++"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode.value_or("<none>") << " round " << c.round);
        field.clear();
        Mode(c.mode);
        store.SetInt("round", c.round);
        BuildCountdown();
        Frames(1);
        EXPECT_EQ(Moving(), c.held);
        // About 126 frames after the first one, which lands inside the short span in which GO is
        // shown.
        Seconds(4.2);
        EXPECT_EQ(Label(), " GO!! ");  // the countdown runs in every case
        EXPECT_EQ(Moving(), "+++++");
    }
}

TEST_F(CountdownTest, MissingOpponentIsReportedAndTheRestAreHeld) {
    Mode("QuickRace");
    BuildCountdown();
    field[2]->object().SetShown(false);  // "Cycle 4" is not shown
    engine.log().Clear();
    Frames(1);
    EXPECT_TRUE(Logged("Start_timer: no shown \"Cycle 4\" with an AIAnimator to hold"));
    // Riders on both sides of the hidden one are checked, so the search must carry on after
    // reporting it.
    EXPECT_FALSE(field[0]->enabled());
    EXPECT_FALSE(field[4]->enabled());
}

}  // namespace
