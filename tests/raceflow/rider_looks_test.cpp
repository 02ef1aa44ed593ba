/*
 * Checks how riders, bikes and animals look: the models and clothes chosen, the speed of animation
 * clips, and the flags that track zones raise on an animator. Each test builds a scene with the
 * component next to the renderer or animation it acts on, steps time, and reads the result from
 * that object. Choices made on other screens come in through static indexes, set before Build.
 * Zones are told apart by parts of their names, and random draws are predicted with a second
 * generator given the same seed.
 */
#include "frontend/BikeSelectionScript.h"
#include "frontend/PlayerSelection_Script.h"
#include "race/Start_timer.h"
#include "rider/CheckSpeed.h"
#include "rider/Cycle_rotation.h"
#include "rider/PlayerCycleActive.h"
#include "rider/SkinChanger.h"
#include "rider/SlowAnim.h"
#include "rider/TiltAnimationScript.h"
#include "rider/play_anim.h"
#include "tests/raceflow/RaceFlowFixture.h"

namespace {

class RiderLooksTest : public raceflow_test::RaceFlowFixture {};

TEST_F(RiderLooksTest, ChosenBikeModelIsShownAndNoOther) {
    std::vector<eng::SceneObject*> bikes;
    BikeSelectionScriptState::BycycleIndex = 2;
    Build([&](eng::Scene& s) {
        for (int i = 0; i < 4; ++i) {
            bikes.push_back(&s.CreateObject("Bike" + std::to_string(i)));
            bikes.back()->SetShown(i == 0);  // a model the scene left on stays on
        }
        s.CreateObject("Cycle").Attach<PlayerCycleActive>().PlayerCycle = bikes;
    });
    // No frame is run in this test, so the chosen model must be up by the time Build returns.
    EXPECT_EQ(bikes[0]->shown(), true);
    EXPECT_EQ(bikes[1]->shown(), false);
    EXPECT_EQ(bikes[2]->shown(), true);
    EXPECT_EQ(bikes[3]->shown(), false);
}

TEST_F(RiderLooksTest, IndexOutsideTheListsIsReported) {
    // Index 4 lies beyond both lists below, which hold one bike and two sets of clothes.
    BikeSelectionScriptState::BycycleIndex = 4;
    PlayerSelection_ScriptState::BIKEIndex = 4;
    Build([&](eng::Scene& s) {
        auto& cycle = s.CreateObject("Cycle");
        cycle.Attach<PlayerCycleActive>().PlayerCycle = {&s.CreateObject("Bike0")};
        auto& rider = s.CreateObject("Rider");
        // A name that is in neither set of clothes, so the check at the end shows that the
        // material was left alone.
        rider.Attach<eng::MeshRenderer>().material.name = "Plain";
        rider.Attach<SkinChanger>().Clothes = {{"Red"}, {"Blue"}};
    });
    Frames(1);
    EXPECT_TRUE(Logged("PlayerCycleActive on \"Cycle\": no bike model for bike 4"));
    EXPECT_TRUE(Logged("SkinChanger on \"Rider\": no clothes for rider 4"));
    EXPECT_EQ(engine.Find("Rider")->Find<eng::MeshRenderer>()->material.name, "Plain");
}

TEST_F(RiderLooksTest, RiderWearsTheChosenRidersClothes) {
    PlayerSelection_ScriptState::BIKEIndex = 1;
    eng::MeshRenderer* mesh = nullptr;
    Build([&](eng::Scene& s) {
        auto& rider = s.CreateObject("Rider");
        rider.Attach<SkinChanger>().Clothes = {{"Red"}, {"Blue"}, {"Green"}};
        // The renderer sits on a child, so SkinChanger has to search below its own object.
        mesh = &s.CreateObject("Body", &rider).Attach<eng::MeshRenderer>();
    });
    Frames(1);
    EXPECT_EQ(mesh->material.name, "Blue");
}

TEST_F(RiderLooksTest, PedallingClipIsFrozenUntilGo) {
    eng::Animation* anim = nullptr;
    Build([&](eng::Scene& s) {
        auto& cycle = s.CreateObject("Cycle");
        anim = &cycle.Attach<eng::Animation>();
        anim->clips = {"Bicycle_Racing_Animation-003"};
        anim->clip = "Bicycle_Racing_Animation-003";
        cycle.Attach<play_anim>();
    });
    Seconds(2);
    auto* clip = (*anim)["Bicycle_Racing_Animation-003"];
    EXPECT_EQ(clip->speed, 0.f);
    // Time 0 after two seconds shows that the clip is held at its first pose and not stopped
    // somewhere along the way.
    EXPECT_EQ(clip->time, 0.f);
    // Switched off by hand to show that the start signal also turns the animation on.
    anim->setEnabled(false);
    Start_timerState::padle_anim = true;
    Seconds(1);
    EXPECT_TRUE(anim->enabled());
    EXPECT_EQ(clip->speed, 1.f);
    // A second at speed 1 brings the clip close to 1. The lower bound leaves room for the frame in
    // which the signal is noticed.
    EXPECT_GT(clip->time, 0.9f);
    Start_timerState::padle_anim = false;  // never frozen again in this scene
    Seconds(1);
    EXPECT_EQ(clip->speed, 1.f);
}

TEST_F(RiderLooksTest, SlowAnimSetsTheNamedClipsSpeed) {
    eng::Animation* anim = nullptr;
    Build([&](eng::Scene& s) {
        auto& cat = s.CreateObject("Cat");
        anim = &cat.Attach<eng::Animation>();
        anim->clips = {"walk", "run"};
        auto& slow = cat.Attach<SlowAnim>();
        slow.animation = anim;
        slow.anim = "run";
        slow.Speed = 0.25f;
    });
    Frames(1);
    EXPECT_EQ((*anim)["run"]->speed, 0.25f);
    // The second clip is a control: a speed applied to the whole animation would change it too.
    EXPECT_EQ((*anim)["walk"]->speed, 1.f);
}

class ZoneAnimationTest : public raceflow_test::RaceFlowFixture {
protected:
    TiltAnimationScript* script = nullptr;
    eng::Animator* animator = nullptr;
    eng::SceneObject* rider = nullptr;

    void BuildTrack(bool withModel = true) {
        Build([&](eng::Scene& s) {
            rider = &s.CreateObject("Player");
            // Parked 100 units off along z, while the zones stand 20 apart along x, so the rider
            // meets one zone at a time.
            rider->transform.setLocalPosition({0.f, 0.f, -100.f});
            rider->Attach<eng::SphereCollider>();
            script = &rider->Attach<TiltAnimationScript>();
            // Without a model firstChild stays unset and animator is not renewed, so Flag may be
            // used just on tracks built with one.
            if (withModel) {
                auto& model = s.CreateObject("RiderModel", rider);
                animator = &model.Attach<eng::Animator>();
                script->firstChild = &model.transform;
            }
            float x = 0.f;
            for (const char* zone : {"LeftZone", "RightZone", "AcrobeRamp", "Left Acrobe", "Straight"}) {
                auto& z = s.CreateObject(zone);
                z.transform.setLocalPosition({x, 0.f, 0.f});
                z.Attach<eng::BoxCollider>().setTrigger(true);
                x += 20.f;
            }
        });
        Frames(1);
    }
    void Enter(const std::string& zone) {
        // On the zone for one frame and away for the next, which makes each visit a new entry. The
        // two frames count towards any delay started by it.
        rider->transform.setPosition(engine.Find(zone)->transform.position());
        Frames(1);
        rider->transform.setPosition({0.f, 0.f, -100.f});
        Frames(1);
    }
    bool Flag(const char* name) { return animator->Flag(name); }
};

TEST_F(ZoneAnimationTest, LeanZonesFlagTheLeanForOnePointTwoSeconds) {
    struct Case {
        const char* zone;
        const char* flag;
    };
    for (const Case c : {Case{"LeftZone", "LeftBend_02"}, Case{"RightZone", "RightBend_02"}}) {
        SCOPED_TRACE(c.zone);
        BuildTrack();
        // Raised by hand so that its fall on entering the zone can be seen.
        animator->SetFlag("RideLoop_Medium_01", true);
        Enter(c.zone);
        EXPECT_TRUE(Flag(c.flag));
        EXPECT_FALSE(Flag("RideLoop_Medium_01"));
        Seconds(1.0);
        EXPECT_TRUE(Flag(c.flag));
        // The visit took two frames, so 1.0 s still falls short of the 1.2 s and this step goes
        // past it.
        Seconds(0.2);
        EXPECT_FALSE(Flag(c.flag));
        EXPECT_TRUE(Flag("RideLoop_Medium_01"));
    }
}

TEST_F(ZoneAnimationTest, TrickZoneFlagsTheTrickOfTheDraw) {
    // The position in the list is the draw, 0 to 3. Draw 3 is ordinary riding, so no trick flag
    // rises for it.
    const char* const kByDraw[] = {"Acrobat_02", "Acrobat_03", "Disappointment_01", "RideLoop_Medium_01"};
    BuildTrack();
    engine.random().Seed(7);
    // The same seed gives the same sequence as long as the script draws once per entry. One draw
    // more or fewer would put all later entries out of step.
    eng::Random mirror(7);
    bool seen[4] = {};
    for (int entry = 0; entry < 40; ++entry) {
        const int draw = mirror.Range(0, 4);
        seen[draw] = true;
        Enter("AcrobeRamp");
        EXPECT_EQ(script->rand, draw);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Flag(kByDraw[i]), i == draw) << "draw " << draw << ", " << kByDraw[i];
        // Runs past the reset at 1.2 s, so the trick is over before the next entry.
        Seconds(1.3);
        EXPECT_TRUE(Flag("RideLoop_Medium_01"));
    }
    // Guards the test itself: forty entries must have covered all four draws.
    for (bool s : seen) EXPECT_TRUE(s);
}

TEST_F(ZoneAnimationTest, ZoneNamedLeftAndAcrobeFlagsBothAndSchedulesTwice) {
    BuildTrack();
    engine.random().Seed(3);
    eng::Random mirror(3);
    const int draw = mirror.Range(0, 4);
    // Moved by hand because Enter would also leave the zone; here the flags and the schedule are
    // read while the rider is still inside.
    rider->transform.setPosition(engine.Find("Left Acrobe")->transform.position());
    Frames(1);
    EXPECT_TRUE(Flag("LeftBend_02"));
    const char* const kByDraw[] = {"Acrobat_02", "Acrobat_03", "Disappointment_01", "RideLoop_Medium_01"};
    EXPECT_TRUE(Flag(kByDraw[draw]));
    // The name fits both the lean and the trick rule, and each schedules a reset of its own.
    EXPECT_EQ(engine.scheduledCount(), 2u);
}

TEST_F(ZoneAnimationTest, EarlierResetCutsASecondZoneShort) {
    BuildTrack();
    Enter("LeftZone");
    Seconds(0.6);
    Enter("RightZone");
    EXPECT_TRUE(Flag("RightBend_02"));
    // The right lean began about 0.6 s after the left one, so the reset at 1.2 s ends it halfway
    // through its time.
    Seconds(0.6);  // the first zone's reset, 1.2 s after it
    EXPECT_FALSE(Flag("RightBend_02"));
    EXPECT_TRUE(Flag("RideLoop_Medium_01"));
    // Lowered by hand, since otherwise nothing would show that the second reset ran.
    animator->SetFlag("RideLoop_Medium_01", false);
    Seconds(0.6);  // the second reset finds nothing left to end, and sets riding again
    EXPECT_TRUE(Flag("RideLoop_Medium_01"));
    EXPECT_FALSE(Flag("LeftBend_02") || Flag("RightBend_02"));
}

TEST_F(ZoneAnimationTest, DrawIsMadeOnEveryEntryEvenWithoutAModel) {
    for (bool withModel : {true, false}) {
        SCOPED_TRACE(withModel ? "with model" : "without model");
        BuildTrack(withModel);
        engine.random().Seed(11);
        eng::Random mirror(11);
        // "Straight" raises no lean or trick, yet it must use up a draw. If it did not, the mirror
        // would be one ahead at the next zone.
        for (const char* zone : {"Straight", "LeftZone", "Straight"}) {
            const int draw = mirror.Range(0, 4);
            Enter(zone);
            EXPECT_EQ(script->rand, draw) << zone;
        }
        if (withModel) {
            Seconds(2);
            EXPECT_FALSE(Flag("LeftBend_02"));
        }
    }
}

TEST_F(RiderLooksTest, TurnTableHoldsThenAlternatesEveryThreeSeconds) {
    eng::SceneObject* dog = nullptr;
    Build([&](eng::Scene& s) {
        dog = &s.CreateObject("Dog");
        s.CreateObject("Turner").Attach<Cycle_rotation>().DogFinalPosition = dog;
    });
    const eng::Quat shown = eng::EulerToQuat({-90.f, 90.f, 0.f});
    const eng::Quat aside = eng::EulerToQuat({0.f, 0.f, 0.f});
    struct Moment {
        double at;
        bool isShown;
    };
    // The first turn comes near 6 s and not 3 s, which the samples at 3.1 and 5.9 pin down. From
    // then on the pose changes every 3 s: aside to 9, shown to 12, aside to 15.
    const Moment timeline[] = {{0.1, true}, {2.9, true}, {3.1, true}, {5.9, true}, {6.1, false}, {8.9, false},
                               {9.1, true}, {11.9, true}, {12.1, false}, {15.1, true}, {18.1, false}};
    double now = 0.0;
    for (const auto& m : timeline) {
        Seconds(m.at - now);
        now = m.at;
        const eng::Quat want = m.isShown ? shown : aside;
        EXPECT_NEAR(std::abs(glm::dot(dog->transform.localRotation(), want)), 1.f, 1e-4f) << "at " << m.at << " s";
    }
}

class CheckSpeedTest : public raceflow_test::RaceFlowFixture {
protected:
    eng::SceneObject* walker = nullptr;
    eng::Animation* catAnim = nullptr;
    // The cat is found by its tag; the name is a parameter because "Kitten" changes the running
    // speed.
    void BuildCat(const char* catName, bool withCat = true) {
        Build([&](eng::Scene& s) {
            if (withCat) {
                auto& cat = s.CreateObject(catName);
                cat.setTag("Cat");
                catAnim = &cat.Attach<eng::Animation>();
                catAnim->clips = {"A_idle", "A_run"};
            }
            walker = &s.CreateObject("Walker");
            walker->Attach<CheckSpeed>();
        });
        Frames(1);
    }
};

TEST_F(CheckSpeedTest, RunsWhileItsObjectMovesAlongX) {
    BuildCat("Tom");
    EXPECT_EQ(catAnim->playing(), "A_idle");
    EXPECT_TRUE(Logged("Not moving"));
    walker->transform.setLocalPosition({2.5f, 0.f, 0.f});
    Frames(1);
    EXPECT_EQ(catAnim->playing(), "A_run");
    EXPECT_TRUE(Logged("moving"));
    // Both numbers are 2.5 although the walker has just come from 0, so the last position is
    // brought up to date before this line is logged.
    EXPECT_TRUE(Logged("Curent2.5  Last2.5"));
    walker->transform.setLocalPosition({2.5f, 0.f, 4.f});  // sideways on the other axes does not count
    Frames(1);
    EXPECT_EQ(catAnim->playing(), "A_idle");
    // The normal speed for a cat of another name, for comparison with the 0.5 of "Kitten".
    EXPECT_EQ((*catAnim)["A_run"]->speed, 1.f);
}

TEST_F(CheckSpeedTest, KittenRunsAtHalfSpeed) {
    BuildCat("Kitten");
    EXPECT_EQ((*catAnim)["A_run"]->speed, 0.5f);
}

TEST_F(CheckSpeedTest, WithoutACatItReportsAndOnlyLogs) {
    BuildCat("Tom", false);
    EXPECT_TRUE(Logged("CheckSpeed on \"Walker\": no animation player on an object tagged \"Cat\""));
    // Movement is still followed without a cat. catAnim is null in this test, so nothing but the
    // log can be read.
    EXPECT_TRUE(Logged("Not moving"));
}

}  // namespace
