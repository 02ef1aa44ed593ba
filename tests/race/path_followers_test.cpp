/*
 * Checks the components that move objects along a spline, and the one that picks the bike's speed
 * limit from the rider shown. A follower adds to its raw progress, wraps a copy of it onto the
 * path and takes position and facing from there, so the tests set progress, speed and offsets, run
 * frames and compare with the path. AIAnimator advances on fixed steps and CarAnimator by frame
 * time. The straight path is 30 units long along z, which makes progress 0.1 equal to z = 3.
 */
#include <cmath>

#include "opponents/AIAnimator.h"
#include "opponents/CarAnimator.h"
#include "opponents/SpeedController.h"
#include "platform/vehicle/BikeController.h"
#include "tests/race/RaceFixture.h"

namespace {
using race_test::RaceFixture;

constexpr float kEps = 1e-4f;

// Compares axis by axis, so a failure names the coordinate that is off.
void ExpectNear(eng::Vec3 got, eng::Vec3 want, float eps = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

// A closed circle of radius 10 in the ground plane: orientation changes along it.
eng::SplinePath& Circle(eng::Scene& s, float custom = 0.f) {
    auto& path = s.CreateObject("Circle").Attach<eng::SplinePath>();
    path.closed = true;
    // Twelve nodes 30 degrees apart. The last stands at 330 degrees and the first is not repeated,
    // because the closed flag joins them. Between nodes the curve is a spline, so tests compare
    // with the path's own positions rather than with sine and cosine.
    for (int i = 0; i < 12; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 12.f;
        path.nodes.push_back({{10.f * std::cos(a), 0.f, 10.f * std::sin(a)}, custom});
    }
    return path;
}

class AIAnimatorTest : public RaceFixture {
protected:
    AIAnimator* rider = nullptr;
    eng::SplinePath* path = nullptr;

    // `custom` is given to the nodes as their sideways value, and 0 keeps the rider on the line.
    // Speed and wrap mode keep their initial values until a test sets them.
    void BuildOn(bool circle, float custom = 0.f) {
        Build([&](eng::Scene& s) {
            path = circle ? &Circle(s, custom) : &StraightPath(s, "Track", 30.f, custom);
            rider = &s.CreateObject("Cycle 2").Attach<AIAnimator>();
            rider->spline = path;
        });
    }
    eng::Vec3 Position() const { return rider->transform().position(); }
};

TEST_F(AIAnimatorTest, AdvancesBySmoothedFrameTimeOnEveryFixedStep) {
    BuildOn(false);
    rider->speed = 0.006f;
    Seconds(1.0);  // 50 fixed steps of 1/30 s smoothed frame time each
    // 50 steps x 1/30 x 0.006 = 0.01, so a second of play adds 5/3 of the speed. On 30 units that
    // is z = 0.3. One step is 0.006 units, more than the tolerance, so the rider must stand at the
    // progress after the last step.
    EXPECT_NEAR(rider->passedTime, 0.01f, 1e-6f);
    ExpectNear(Position(), {0.f, 0.f, 0.3f});
}

struct WrapCase {
    int mode;
    float passedTime;
    float expectedZ;  // on the straight path of length 30
};

TEST_F(AIAnimatorTest, WrapModesBringProgressOntoThePath) {
    // Loop and default keep the fraction: 1.25 gives 0.25 and z = 7.5, and -0.25 gives 0.75 and z
    // = 22.5. Ping-pong runs back from the end, so 1.25 gives 0.75. Once and clamp-forever stop at
    // the ends of the path.
    const WrapCase cases[] = {
        {eng::kWrapOnce, 1.25f, 30.f},        {eng::kWrapOnce, -0.5f, 0.f},
        {eng::kWrapLoop, 1.25f, 7.5f},        {eng::kWrapDefault, 1.25f, 7.5f},
        {eng::kWrapDefault, -0.25f, 22.5f},   {eng::kWrapPingPong, 1.25f, 22.5f},
        {eng::kWrapPingPong, 0.25f, 7.5f},    {eng::kWrapClampForever, 3.f, 30.f},
        {3, 0.4f, 12.f},  // an unknown code leaves the value as it is
    };
    BuildOn(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.passedTime);
        rider->wrapMode = c.mode;
        rider->speed = 0.f;  // placed at the same point every step
        rider->passedTime = c.passedTime;
        Frames(2);
        // The stored progress stays unwrapped; wrapping applies to the placement alone.
        EXPECT_FLOAT_EQ(rider->passedTime, c.passedTime);
        ExpectNear(Position(), {0.f, 0.f, c.expectedZ});
    }
}

TEST_F(AIAnimatorTest, ClampHoldsTheEndWhileProgressKeepsGrowing) {
    BuildOn(false);
    // No wrap mode is set here, so holding the end is what a new AIAnimator does by itself, unlike
    // kWrapDefault, which loops.
    rider->speed = 0.6f;  // 1 path per second
    Seconds(1.5);
    EXPECT_GT(rider->passedTime, 1.4f);
    ExpectNear(Position(), {0.f, 0.f, 30.f});
    const float before = rider->passedTime;
    Frames(3);
    EXPECT_GT(rider->passedTime, before);
    ExpectNear(Position(), {0.f, 0.f, 30.f});
}

TEST_F(AIAnimatorTest, LoopContinuesFromTheStart) {
    BuildOn(true);
    rider->wrapMode = eng::kWrapLoop;
    rider->passedTime = 0.99f;
    rider->speed = 0.6f;
    Frames(3);  // five steps of 0.02 path: 1.09 -> 0.09
    // Progress runs on past 1 and is not reset at the start of a lap.
    EXPECT_NEAR(rider->passedTime, 1.09f, kEps);
    ExpectNear(Position(), path->PositionAt(0.09f));
}

TEST_F(AIAnimatorTest, StandsAtOffsetAndFacesAlongRotationOffset) {
    BuildOn(true);
    rider->wrapMode = eng::kWrapLoop;
    rider->speed = 0.f;
    rider->passedTime = 0.1f;
    rider->offSet = 0.25f;
    rider->rotationOffset = 0.6f;
    Frames(1);
    // Position and facing are looked up separately, each from the progress: 0.1 + 0.25 = 0.35 for
    // where it stands and 0.1 + 0.6 = 0.7 for where it faces. The two offsets do not add up.
    ExpectNear(Position(), path->PositionAt(0.35f));
    const eng::Vec3 facing = rider->transform().forward();
    ExpectNear(facing, path->path().TangentAt(0.7f));
}

TEST_F(AIAnimatorTest, SidewaysOffsetUsesTheRightAxisOfTheNewOrientation) {
    BuildOn(true, 2.f);
    rider->wrapMode = eng::kWrapLoop;
    rider->speed = 0.f;
    rider->passedTime = 0.2f;
    rider->rotationOffset = 0.25f;  // a quarter turn apart: the right axis at q differs from the one at p
    Frames(1);
    const eng::Vec3 rightAtQ = path->OrientationAt(0.45f) * eng::Vec3(1, 0, 0);
    // The line point comes from p = 0.2, the push from the orientation at q = 0.2 + 0.25 = 0.45.
    // The push is half the custom value, so 2 moves the rider by 1 unit.
    ExpectNear(Position(), path->PositionAt(0.2f) - rightAtQ * 1.f);
}

TEST_F(AIAnimatorTest, OnATurnedPathOfItsOwnSpaceThePushIsAlongTheRidersRightSide) {
    BuildOn(true, 2.f);
    path->local = true;
    // Turned and moved so that the path's own axes differ from the world's. A push along an
    // unturned axis would miss by about 1.15 units, far beyond the tolerance.
    path->transform().setRotation(glm::angleAxis(glm::radians(70.f), eng::Vec3(0.f, 1.f, 0.f)));
    path->transform().setPosition({100.f, 3.f, -20.f});
    rider->wrapMode = eng::kWrapLoop;
    rider->speed = 0.f;
    rider->passedTime = 0.3f;
    Frames(1);
    ExpectNear(rider->transform().forward(), path->OrientationAt(0.3f) * eng::Vec3(0, 0, 1), 1e-5f);
    ExpectNear(Position(), path->PositionAt(0.3f) - rider->transform().right() * 1.f, 1e-4f);
}

TEST_F(AIAnimatorTest, PositiveCustomValueStandsToTheLeftOfTheLine) {
    BuildOn(false, 2.f);
    rider->speed = 0.f;
    rider->passedTime = 0.5f;
    Frames(1);
    // Travel is along +z with +x on the right, so half of 2 to the left is x = -1, and half of 30
    // is z = 15.
    ExpectNear(Position(), {-1.f, 0.f, 15.f});
}

TEST_F(AIAnimatorTest, DisabledRiderStaysWhereTheSceneLeftItAndJumpsOnWhenEnabled) {
    BuildOn(false);
    rider->setEnabled(false);
    rider->transform().setPosition({5.f, 0.f, -3.f});
    rider->passedTime = 0.5f;
    rider->speed = 0.006f;
    Seconds(1.0);
    // A disabled follower does not gather progress, so once enabled it resumes from 0.5 and jumps
    // to about z = 15. The countdown relies on the same switch to hold opponents.
    EXPECT_FLOAT_EQ(rider->passedTime, 0.5f);
    ExpectNear(Position(), {5.f, 0.f, -3.f});
    rider->setEnabled(true);
    Frames(1);
    ExpectNear(Position(), path->PositionAt(rider->passedTime), 1e-3f);
}

TEST_F(AIAnimatorTest, FollowsItsPathAtOnceWhenThePathIsBuiltAgain) {
    BuildOn(true);
    rider->wrapMode = eng::kWrapLoop;
    rider->speed = 0.06f;
    Frames(20);
    // A wider circle with more nodes: the rider's cursor on the old one's table must not lead it astray.
    path->nodes.clear();
    for (int i = 0; i < 40; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 40.f;
        path->nodes.push_back({{25.f * std::cos(a), 0.f, 25.f * std::sin(a)}, 0.f});
    }
    // Called once the new node list is complete, so that the path is computed again from it. The
    // rider is not told and keeps its progress.
    path->Rebuild();
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        // Exact equality: the rider's own lookup must give the very same point as a fresh one at
        // that progress. ASSERT stops at the first bad frame instead of repeating the failure for
        // the rest.
        ASSERT_EQ(Position(), path->PositionAt(eng::WrapValue(rider->passedTime, eng::kWrapLoop))) << "frame " << i;
    }
}

TEST_F(AIAnimatorTest, RidersSharingAPathAreEachPlacedAtTheirOwnProgress) {
    AIAnimator* second = nullptr;
    Build([&](eng::Scene& s) {
        path = &Circle(s);
        rider = &s.CreateObject("Cycle 2").Attach<AIAnimator>();
        second = &s.CreateObject("Cycle 3").Attach<AIAnimator>();
        for (AIAnimator* a : {rider, second}) {
            a->spline = path;
            a->wrapMode = eng::kWrapLoop;
        }
        // Different speeds and starting points keep the two on different parts of the path, so a
        // lookup position shared between them would show up as a wrong place.
        rider->speed = 0.006f;
        second->speed = 0.05f;
        second->passedTime = 0.5f;
    });
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        for (AIAnimator* a : {rider, second})
            ASSERT_EQ(a->transform().position(), path->PositionAt(eng::WrapValue(a->passedTime, eng::kWrapLoop)))
                << a->object().name() << ", frame " << i;
    }
}

TEST_F(AIAnimatorTest, MissingPathIsReportedOnceNamingTheObject) {
    BuildOn(false);
    rider->spline = nullptr;
    // Five frames hold eight fixed steps, and still a single line may be logged.
    Frames(5);
    EXPECT_EQ(LogCount("AIAnimator on \"Cycle 2\": no spline set"), 1);
}

class CarAnimatorTest : public RaceFixture {};

TEST_F(CarAnimatorTest, FollowsOnFrameTimeAndStopsForGoodWhenAnythingEntersItsTrigger) {
    CarAnimator* car = nullptr;
    eng::SceneObject* crate = nullptr;
    Build([&](eng::Scene& s) {
        car = &s.CreateObject("Car").Attach<CarAnimator>();
        // The car needs a trigger collider of its own to notice what enters it. The crate waits 50
        // units to the side until it is moved in.
        car->object().Attach<eng::BoxCollider>().setTrigger(true);
        car->spline = &StraightPath(s, "Road");
        car->speed = 0.1f;
        crate = &Body(s, "Crate", "Untagged", {50.f, 0.f, 0.f});  // not a rider: anything stops it
    });
    Seconds(1.0);
    // One second x 0.1 gives 0.1 of the path. Stepping as AIAnimator does would give 0.167 at the
    // same speed.
    EXPECT_NEAR(car->passedTime, 0.1f, kEps);
    EXPECT_NEAR(car->transform().position().z, 3.f, 1e-3f);

    crate->transform.setPosition(car->transform().position());
    Frames(1);
    EXPECT_TRUE(car->isCollide);
    EXPECT_TRUE(Logged("is colliding"));
    // Taken after the frame of the collision, since the car may have moved in it. Taking the crate
    // away again must not restart the car.
    const float stoppedAt = car->passedTime;
    const eng::Vec3 stoppedPos = car->transform().position();
    crate->transform.setPosition({50.f, 0.f, 0.f});
    Seconds(1.0);
    EXPECT_FLOAT_EQ(car->passedTime, stoppedAt);
    ExpectNear(car->transform().position(), stoppedPos);
}

struct SpeedCase {
    bool active[4];
    float expectedLimit;
    const char* expectedLog;  // nullptr: nothing logged
};

class SpeedControllerTest : public RaceFixture {};

TEST_F(SpeedControllerTest, FirstShownRiderSetsTheBikeLimit) {
    // The slots are tried in order and the first shown rider decides: 20, 22, 24 or 26. With
    // riders 2, 3 and 4 shown, rider 2 gives 22. With nobody shown the limit is 30 and nothing is
    // logged.
    const SpeedCase cases[] = {
        {{true, false, false, false}, 20.f, "Player1"}, {{false, true, false, false}, 22.f, "Player2"},
        {{false, false, true, false}, 24.f, "Player3"}, {{false, false, false, true}, 26.f, "Player4"},
        {{false, true, true, true}, 22.f, "Player2"},   {{false, false, false, false}, 30.f, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.active[0] << c.active[1] << c.active[2] << c.active[3]);
        eng::BikeController* bike = nullptr;
        Build([&](eng::Scene& s) {
            auto& ctl = s.CreateObject("Speed").Attach<SpeedController>();
            bike = &s.CreateObject("Bike").Attach<eng::BikeController>();
            ctl.bikeControl = bike;
            // Addresses of the four separate fields, so the loop can fill them by index.
            eng::SceneObject** slots[] = {&ctl.player1, &ctl.player2, &ctl.player3, &ctl.player4};
            for (int i = 0; i < 4; ++i) {
                auto& rider = s.CreateObject("Rider" + std::to_string(i + 1));
                rider.SetShown(c.active[i]);
                *slots[i] = &rider;
            }
        });
        // Building may have logged something, and the whole log is compared below, so it is
        // emptied just before the frame in which the limit is chosen.
        engine.log().Clear();
        Frames(1);
        EXPECT_FLOAT_EQ(bike->maxForwardSpeed, c.expectedLimit);
        // One exact line also proves that riders after the first shown one are not reported.
        if (c.expectedLog) EXPECT_EQ(engine.log().lines(), std::vector<std::string>{c.expectedLog});
        else EXPECT_TRUE(engine.log().lines().empty());
    }
}

TEST_F(SpeedControllerTest, ARiderHiddenThroughItsParentDoesNotCount) {
    eng::BikeController* bike = nullptr;
    Build([&](eng::Scene& s) {
        auto& ctl = s.CreateObject("Speed").Attach<SpeedController>();
        bike = &s.CreateObject("Bike").Attach<eng::BikeController>();
        ctl.bikeControl = bike;
        auto& shelf = s.CreateObject("Shelf");
        // Rider1 is not hidden itself, only its parent is. The choice must therefore rest on
        // whether a rider is really visible in the scene, and it falls to Rider2 with 22.
        shelf.SetShown(false);
        ctl.player1 = &s.CreateObject("Rider1", &shelf);
        ctl.player2 = &s.CreateObject("Rider2");
    });
    Frames(1);
    EXPECT_FLOAT_EQ(bike->maxForwardSpeed, 22.f);
    EXPECT_TRUE(Logged("Player2"));
}

}  // namespace
