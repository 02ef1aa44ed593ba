// The place the race shows is the player's place in the riders' order round the course, at every moment of a
// race whose order changes, and it counts only the riders still racing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "hud/Words.h"
#include "opponents/AIAnimator.h"
#include "platform/ui/Ui.h"
#include "rider/PlayerAnimator1.h"
#include "tests/hud/HudGame.h"

namespace {

using hud_test::HudGame;

struct Order {
    int place = 0, field = 0;
};

// The order as the riders themselves have it: how far each is round the course.
Order RidersOrder(eng::Engine& e) {
    const float player = e.Find("Player")->Find<PlayerAnimator1>()->passedTime;
    std::vector<eng::SceneObject*> opponents;
    e.FindAllTagged("AICycle", opponents);
    Order o{1, static_cast<int>(opponents.size()) + 1};
    for (eng::SceneObject* rider : opponents)
        if (rider->Find<AIAnimator>()->passedTime > player) ++o.place;
    return o;
}

std::string Shown(int place) { return std::to_string(place) + hud::OrdinalSuffix(place); }

class Standing : public ::testing::Test {
protected:
    Standing() { game_state::ResetSharedState(); }
    ~Standing() override { game_state::ResetSharedState(); }

    // A quick race on the first track, its HUD up.
    static void StartQuickRace(HudGame& g) {
        LevelSelection_ScriptState::modeSelection = "QuickRace";
        g.game.store().SetInt("gesture", 3);
        g.game.engine().LoadScene("GamePlay");
        g.Run("until active Hud true within 6");
    }
};

TEST_F(Standing, ThePlaceShownIsTheRidersOrderThroughARace) {
    HudGame g;
    StartQuickRace(g);
    // Slow at first, so the field rides away; then fast, so the player climbs through it.
    const struct {
        int taps;
        double seconds;
    } stretches[] = {{0, 3}, {3, 6}, {20, 8}, {20, 8}, {20, 8}, {20, 8}, {20, 8}, {20, 8}};
    std::vector<int> seen;
    for (const auto& s : stretches) {
        g.Run("tapping " + std::to_string(s.taps));
        g.Run("wait " + std::to_string(s.seconds));
        if (GuiControllerState::missionComplete || GuiControllerState::gameOver) break;
        const Order o = RidersOrder(g.game.engine());
        SCOPED_TRACE("after " + std::to_string(seen.size() + 1) + " stretches");
        EXPECT_EQ(g.Ask("text PlaceText"), Shown(o.place));
        EXPECT_EQ(g.Ask("text FieldText"), "/ " + std::to_string(o.field));
        // The strip marks the player, as far along as the place says: behind exactly place - 1 of the dots.
        const auto* strip = g.game.engine().Find("RaceStrip")->Find<eng::ProgressStrip>();
        ASSERT_EQ(strip->marks.size(), static_cast<std::size_t>(o.field));
        const float mine = strip->marks[static_cast<std::size_t>(strip->highlighted)];
        EXPECT_EQ(std::count_if(strip->marks.begin(), strip->marks.end(), [&](float m) { return m > mine; }), o.place - 1);
        seen.push_back(o.place);
    }
    ASSERT_GE(seen.size(), 5u);
    // The race really changed order, so the place was followed, not just read once.
    EXPECT_GT(*std::max_element(seen.begin(), seen.end()), *std::min_element(seen.begin(), seen.end())) ;
}

TEST_F(Standing, KnockedOutRidersAreNotInTheField) {
    HudGame g;
    LevelSelection_ScriptState::modeSelection = "Tournament";
    auto& store = g.game.store();
    store.SetInt("gesture", 3);
    store.SetInt("round", 3);  // the quarter final: two riders are out
    store.SetInt("Cycle 2", 1);
    store.SetInt("Cycle 4", 1);
    g.game.engine().LoadScene("GamePlay");
    g.Run("until active Hud true within 6");
    g.Run("wait 2");
    const Order o = RidersOrder(g.game.engine());
    EXPECT_EQ(o.field, 4);
    EXPECT_EQ(g.Ask("text FieldText"), "/ 4");
    EXPECT_EQ(g.Ask("text PlaceText"), Shown(o.place));
    EXPECT_EQ(g.Ask("text LapText"), "LAP 1/1");
}

// A rider leaving the field mid-race: the ones after it move up a place in the list, and each is still read as
// itself, not as the rider that held its place before.
TEST_F(Standing, ARiderLeavingMidRaceLeavesTheFieldAndTheOthersAreStillReadAsThemselves) {
    HudGame g;
    StartQuickRace(g);
    g.Run("tapping 12");
    g.Run("wait 8");
    eng::Engine& e = g.game.engine();
    std::vector<eng::SceneObject*> before;
    e.FindAllTagged("AICycle", before);
    ASSERT_EQ(before.size(), 5u);
    eng::Hide(before.front());
    g.Run("frames 2");
    ASSERT_FALSE(GuiControllerState::missionComplete || GuiControllerState::gameOver);
    const Order o = RidersOrder(e);
    EXPECT_EQ(o.field, 5);
    EXPECT_EQ(g.Ask("text FieldText"), "/ 5");
    EXPECT_EQ(g.Ask("text PlaceText"), Shown(o.place));
    // The strip's dots are the riders still in, in the field's order, then the player.
    std::vector<eng::SceneObject*> left;
    e.FindAllTagged("AICycle", left);
    const auto* strip = e.Find("RaceStrip")->Find<eng::ProgressStrip>();
    ASSERT_EQ(strip->marks.size(), left.size() + 1);
    const std::string counter = g.Ask("text Lapcounter");  // "done/laps"
    const float laps = std::stof(counter.substr(counter.find('/') + 1));
    for (std::size_t i = 0; i < left.size(); ++i)
        EXPECT_FLOAT_EQ(strip->marks[i], left[i]->Find<AIAnimator>()->passedTime / laps) << left[i]->name();
}

TEST(Words, SecondsAsPrintfWritesThem) {
    for (const double seconds : {0.0, 0.04, 0.05, 0.15, 0.25, 0.35, 1.0, 2.45, 9.95, 12.345, 59.99, 1234.5, 1e6}) {
        char ours[32], printed[32];
        hud::FormatSeconds(ours, sizeof ours, "Ahead  +", seconds);
        std::snprintf(printed, sizeof printed, "Ahead  +%.1f s", seconds);
        EXPECT_STREQ(ours, printed) << seconds;
    }
    // Tenths and half tenths, a step either side of each, and the odd ones: the sign of zero, huge, not a number.
    std::vector<double> more{-0.0, -0.25, 1e9, 1e15, std::nan("")};
    for (int k = 0; k < 4000; ++k)
        for (const double v : {k / 20.0, k * 0.05, k / 10.0 + 0.05})
            for (const double near : {v, std::nextafter(v, 0.0), std::nextafter(v, 1e30)}) more.push_back(near);
    for (const double seconds : more) {
        char ours[32], printed[32];
        hud::FormatSeconds(ours, sizeof ours, "Behind  -", seconds);
        std::snprintf(printed, sizeof printed, "Behind  -%.1f s", seconds);
        ASSERT_STREQ(ours, printed) << seconds;
    }
}

// The texts made again only when what they show changes still follow it: the clock, the lap and the gaps.
TEST_F(Standing, ClockLapAndGapsFollowTheRace) {
    HudGame g;
    StartQuickRace(g);
    g.Run("tapping 8");
    std::set<std::string> clocks;
    for (int i = 0; i < 12 && !GuiControllerState::missionComplete && !GuiControllerState::gameOver; ++i) {
        g.Run("wait 1.3");
        if (GuiControllerState::missionComplete || GuiControllerState::gameOver) break;  // the standing stays put
        char clock[32];
        hud::FormatClock(clock, sizeof clock, BombDisposeTimerState::activationTime);
        EXPECT_EQ(g.Ask("text ClockText"), clock);
        clocks.insert(clock);
        const std::string lap = g.Ask("text LapText");
        EXPECT_EQ(lap.rfind("LAP " + std::to_string(LapSystemState::Lnum + 1) + "/", 0), 0u) << lap;
        for (const char* gap : {"GapAhead", "GapBehind"}) {
            const std::string shown = g.Ask(std::string("text ") + gap);
            EXPECT_TRUE(shown.empty() || shown == "Leading" || shown.ends_with(" s")) << shown;
        }
    }
    EXPECT_GE(clocks.size(), 6u);
}

// A kept seconds text is made again whenever its tenths change, and only shows what a fresh one would: up and
// down a tenth, the same tenth twice, the half tenths doubles cannot settle, and values with no tenths at all.
TEST(Words, AKeptSecondsTextAlwaysReadsAsAFreshOne) {
    const double seconds[] = {1.23, 1.24, 1.26, 1.31, 1.29, 1.29, 0.05, 0.15, 0.15, 0.25, 2.45, 2.45, -0.0, 0.0,
                              std::nan(""), 0.0, 1e9, 1.0, 12.34, 12.36, 12.34, 0.04};
    hud::SecondsText kept("Ahead  +");
    for (const double s : seconds) {
        char fresh[32];
        hud::FormatSeconds(fresh, sizeof fresh, "Ahead  +", s);
        EXPECT_EQ(kept.Show(s), std::string_view(fresh)) << s;
    }
}

TEST(Words, OrdinalsAndClock) {
    const struct {
        int n;
        const char* suffix;
    } ordinals[] = {{1, "st"}, {2, "nd"}, {3, "rd"}, {4, "th"}, {11, "th"}, {12, "th"}, {13, "th"}, {21, "st"}, {112, "th"}};
    for (const auto& c : ordinals) EXPECT_STREQ(hud::OrdinalSuffix(c.n), c.suffix) << c.n;
    const struct {
        double seconds;
        const char* shown;
    } clocks[] = {{0, "0:00"}, {-3, "0:00"}, {59.9, "0:59"}, {60, "1:00"}, {125.5, "2:05"}, {240, "4:00"}};
    for (const auto& c : clocks) {
        char buf[16];
        hud::FormatClock(buf, sizeof buf, c.seconds);
        EXPECT_STREQ(buf, c.shown) << c.seconds;
    }
}

}  // namespace
