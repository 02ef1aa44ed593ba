/*
 * Checks the two tournament components on a field of five riders: one sets speeds by round, the
 * other hides knocked-out riders and shows boost effects. Both are steered by the mode and, for
 * speeds and hiding, by saved keys, so a test writes those before it builds the scene and runs a
 * frame. The riders' own animators are disabled, which leaves their speeds as the tuning set them.
 * The pad tests drive the rider body through triggers and follow the effects until a delayed "off"
 * call hides them.
 */
#include "opponents/AIAnimator.h"
#include "opponents/KnockOutSpeedTornament.h"
#include "opponents/Knockout_Cycle.h"
#include "tests/race/RaceFixture.h"

namespace {
using race_test::RaceFixture;

// Far from the tuned speeds, which lie between 0.006 and 0.0077, so a rider still at this value
// was not touched.
constexpr float kSceneSpeed = 0.5f;
const char* const kCycles[] = {"Cycle 2", "Cycle 3", "Cycle 4", "Cycle 5", "Cycle 6"};

class TournamentTest : public RaceFixture {
protected:
    std::vector<AIAnimator*> field;  // in the order of kCycles
    Knockout_Cycle* knockout = nullptr;
    eng::SceneObject* rider = nullptr;  // carries Knockout_Cycle through the pads
    std::vector<eng::SceneObject*> pads, effects;

    void BuildTournament() {
        // Some tests build several scenes in a loop. Without the clearing, field[0] would still
        // point at a rider of the previous scene.
        field.clear();
        pads.clear();
        effects.clear();
        Build([&](eng::Scene& s) {
            for (const char* name : kCycles) {
                auto& a = s.CreateObject(name).Attach<AIAnimator>();
                a.spline = &StraightPath(s, std::string(name) + " lane");
                a.speed = kSceneSpeed;
                a.setEnabled(false);  // only the tuning is under test here
                a.object().setTag("AICycle");
                field.push_back(&a);
            }
            s.CreateObject("Tuning").Attach<KnockOutSpeedTornament>();
            // Starts well short of the pads, which stand at z = 0, 10, 20 and 30, so nothing is
            // triggered until a test passes it through one.
            rider = &Body(s, "PlayerCycle", "bodies", {0.f, 0.f, -40.f});
            knockout = &rider->Attach<Knockout_Cycle>();
            // The four slots take "Cycle 2" to "Cycle 5" in order. "Cycle 6" has no slot, so no
            // knock-out key in these tests hides it.
            knockout->Dalmatian = &field[0]->object();
            knockout->Chart = &field[1]->object();
            knockout->dog1 = &field[2]->object();
            knockout->Dobermann = &field[3]->object();
            // The last name differs from the first only in its capital letter and gets no effect
            // of its own.
            const char* padNames[] = {"Boost", "Boosttwo", "Boostthree", "boost"};
            for (int i = 0; i < 4; ++i) {
                pads.push_back(&Trigger(s, padNames[i], {0.f, 0.f, 10.f * static_cast<float>(i)}));
                if (i < 3) {
                    effects.push_back(&s.CreateObject(std::string("Effect ") + padNames[i]));
                    // Hidden from the start, so an effect that is seen later was shown by a pad.
                    effects.back()->SetShown(false);
                }
            }
            knockout->P_One = effects[0];
            knockout->P_two = effects[1];
            knockout->P_three = effects[2];
        });
    }

    // A race of this mode under way past its first frame.
    void StartRace(const char* mode) {
        Mode(mode);
        BuildTournament();
        Frames(1);
    }

    // One word per rider in the order of kCycles, "-" for an untouched speed. The exact comparison
    // works because an untouched speed is the same constant, never a computed value.
    std::string Speeds() const {
        std::string out;
        for (auto* a : field) {
            if (!out.empty()) out += ' ';
            out += a->speed == kSceneSpeed ? std::string("-") : testing::PrintToString(a->speed);
        }
        return out;
    }
    // One character per object, '#' for shown and '.' for hidden: ".#." means that only the second
    // is shown.
    std::string Shown(const std::vector<eng::SceneObject*>& objs) const {
        std::string out;
        for (auto* o : objs) out += o->shown() ? '#' : '.';
        return out;
    }
    std::vector<eng::SceneObject*> Riders() const {
        std::vector<eng::SceneObject*> out;
        for (auto* a : field) out.push_back(&a->object());
        return out;
    }
};

struct SpeedRow {
    int round;
    float speeds[5];  // "Cycle 2" to "Cycle 6"; kSceneSpeed: not touched
};

TEST_F(TournamentTest, EachRoundGivesItsRidersTheirSpeeds) {
    // Keeps the table readable: a gap in a row is a rider that the round leaves at its scene
    // speed.
    constexpr float _ = kSceneSpeed;
    const SpeedRow rows[] = {
        {1, {0.006f, 0.0062f, 0.0064f, 0.0065f, 0.0066f}},
        {2, {_, 0.0064f, 0.0067f, 0.0068f, 0.0069f}},
        {3, {_, 0.0069f, _, 0.007f, 0.0072f}},
        {4, {_, _, _, 0.0074f, 0.0075f}},
        {5, {_, _, _, _, 0.0077f}},
        {0, {_, _, _, _, _}},
        {6, {_, _, _, _, _}},
    };
    Mode("Tournament");
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "round " << row.round);
        // Rounds 0 and 6 lie outside the tuned range of 1 to 5 and must change no one.
        store.SetInt("round", row.round);
        BuildTournament();
        Frames(1);
        for (std::size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(field[i]->speed, row.speeds[i]) << kCycles[i];
    }
}

TEST_F(TournamentTest, QuickRaceKeepsSceneSpeedsAndHidesNoOne) {
    Mode("QuickRace");
    // In a tournament, round 3 would change three speeds and the key would hide the first rider,
    // so both settings would show if the mode were ignored.
    store.SetInt("round", 3);
    store.SetInt("Cycle 2", 1);
    BuildTournament();
    Frames(3);
    EXPECT_EQ(Speeds(), "- - - - -");
    EXPECT_EQ(Shown(Riders()), "#####");
}

TEST_F(TournamentTest, KnockedOutRidersAreHiddenByTheirKeysInAnyRound) {
    struct Case {
        const char* key;
        const char* shown;  // "Cycle 2" to "Cycle 6"
    };
    const Case cases[] = {
        {"Cycle 2", ".####"}, {"Cycle 4", "##.##"}, {"Cycle 3", "#.###"}, {"Cycle 5", "###.#"},
        {"Cycle 1", "#####"},  // only ever reset, hides no one
    };
    Mode("Tournament");
    store.SetInt("round", 0);  // no speeds are set, the hiding still runs
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The store outlives each scene, so the key set by the previous case has to be cleared or
        // two riders would be hidden.
        for (const char* k : {"Cycle 1", "Cycle 2", "Cycle 3", "Cycle 4", "Cycle 5"}) store.SetInt(k, 0);
        store.SetInt(c.key, 1);
        BuildTournament();
        Frames(1);
        EXPECT_EQ(Shown(Riders()), c.shown);
        EXPECT_EQ(Speeds(), "- - - - -");
    }
}

TEST_F(TournamentTest, KnockedOutRiderStaysHiddenAndTheCounterStartsAtZero) {
    Mode("Tournament");
    store.SetInt("round", 2);
    store.SetInt("Cycle 2", 1);
    Knockout_CycleState::Counter = 7;  // left over from the previous race
    BuildTournament();
    Frames(1);
    EXPECT_EQ(Knockout_CycleState::Counter, 0);
    field[0]->object().SetShown(true);  // something shows it again
    Frames(1);
    // The key is applied again on later frames, not just at the start, so showing the rider lasts
    // no longer than one frame.
    EXPECT_FALSE(field[0]->object().shown());
}

TEST_F(TournamentTest, ABoostPadShowsItsEffectForTwoSeconds) {
    StartRace("QuickRace");  // pads work in both modes
    // The pass takes two frames, entering and leaving. Entry is at frame 2, so the effect is due
    // to go at frame 62; the two checks below fall near frames 60 and 66.
    PassThrough(*rider, *pads[1]);
    EXPECT_EQ(Shown(effects), ".#.");
    Seconds(1.9);
    EXPECT_EQ(Shown(effects), ".#.");
    Seconds(0.2);
    EXPECT_EQ(Shown(effects), "...");
}

TEST_F(TournamentTest, EveryOffHidesAllEffectsWhicheverPadScheduledIt) {
    StartRace("Tournament");
    PassThrough(*rider, *pads[0]);  // entered at frame 2: its "off" is due at frame 62
    Frames(45);
    PassThrough(*rider, *pads[1]);  // entered at frame 49, 1.57 s later
    EXPECT_EQ(Shown(effects), "##.");
    Frames(10);
    EXPECT_EQ(Shown(effects), "##.");
    // Now at frame 63, one past the first pad's call. The second effect has had 13 frames instead
    // of 60.
    Frames(3);  // the first pad's off: the second effect goes after about half a second
    EXPECT_EQ(Shown(effects), "...");
    Frames(50);  // past the second pad's off, which finds them hidden
    EXPECT_FALSE(knockout->HasCallPending("off"));
    EXPECT_EQ(Shown(effects), "...");
}

TEST_F(TournamentTest, TheSamePadTwiceWithinTwoSecondsEndsTwoSecondsAfterTheFirst) {
    StartRace("Tournament");
    PassThrough(*rider, *pads[2]);
    Seconds(1.0);
    // Entered about a second after the first pass. Its own call is due about a second after the
    // first one's, so a renewed two seconds would still show the effect at the last check.
    PassThrough(*rider, *pads[2]);
    Seconds(0.8);
    EXPECT_EQ(Shown(effects), "..#");
    Seconds(0.2);
    EXPECT_EQ(Shown(effects), "...");
}

TEST_F(TournamentTest, APadNamedOtherwiseEvenInLetterCaseDoesNothing) {
    StartRace("Tournament");
    PassThrough(*rider, *pads[3]);  // "boost"
    EXPECT_EQ(Shown(effects), "...");
    // The name is compared with its letter case, so this pad neither shows an effect nor schedules
    // an "off".
    EXPECT_FALSE(knockout->HasCallPending("off"));
}

}  // namespace
