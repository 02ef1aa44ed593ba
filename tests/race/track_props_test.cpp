/*
 * Checks two small track components by running frames and reading the result from the scene: a
 * coin that turns about chosen axes, and an object that removes itself. The coin's start also acts
 * outside the coin, setting the shared time scale back to 1 and making its collider a trigger. Its
 * turning follows scaled time, so the pause tests set the scale before or after the start
 * depending on which effect they want.
 */
#include <cmath>

#include "opponents/DestroyCoin.h"
#include "opponents/coinRotate.h"
#include "tests/race/RaceFixture.h"

namespace {
using race_test::RaceFixture;

class TrackPropsTest : public RaceFixture {
protected:
    coinRotate* coin = nullptr;
    eng::SphereCollider* collider = nullptr;

    // Each flag turns on one axis; with none set the coin stands still.
    void BuildCoin(bool x, bool y, bool z) {
        Build([&](eng::Scene& s) {
            auto& o = s.CreateObject("Coin");
            collider = &o.Attach<eng::SphereCollider>();
            coin = &o.Attach<coinRotate>();
            coin->isRotateX = x;
            coin->isRotateY = y;
            coin->isRotateZ = z;
        });
    }
};

TEST_F(TrackPropsTest, ACoinStartingDuringAPauseEndsItAndBecomesATrigger) {
    engine.time().setTimeScale(0.f);
    BuildCoin(false, false, false);
    Frames(1);
    EXPECT_EQ(engine.time().timeScale(), 1.f);
    EXPECT_TRUE(collider->isTrigger());
    Frames(10);
    EXPECT_EQ(coin->transform().localRotation(), eng::Quat(1.f, 0.f, 0.f, 0.f));  // no axis chosen: no turn
}

TEST_F(TrackPropsTest, ACoinTurnsInTheNegativeSenseAboutItsChosenAxes) {
    BuildCoin(false, true, false);
    Frames(1);  // Begin, then the first turn in the same frame
    Frames(14);
    // 15 frames at 180 degrees a second: -90 degrees about y.
    const eng::Vec3 forward = coin->transform().forward();
    // The coin's forward starts along +z, and -90 degrees about y carries it to -x. A turn in the
    // positive sense would give +x.
    EXPECT_NEAR(forward.x, -1.f, 1e-4f);
    EXPECT_NEAR(forward.z, 0.f, 1e-4f);
}

TEST_F(TrackPropsTest, SeveralAxesTurnOneAfterTheOtherInTheAlreadyTurnedAxes) {
    BuildCoin(true, true, false);
    // 2700 / 30 = 90. With steps this large the order of the axes clearly matters, while tiny
    // steps would nearly commute.
    coin->myRotationSpeed = 2700.f;  // 90 degrees a frame
    Frames(1);
    eng::Quat expected = eng::AngleAxis(-90.f, {1, 0, 0});
    // Multiplying on the right applies the second turn in the axes left by the first; on the left
    // it would turn about the parent's y.
    expected = expected * eng::AngleAxis(-90.f, {0, 1, 0});  // about the object's own, turned, y
    const eng::Quat got = coin->transform().localRotation();
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::fabs(glm::dot(got, expected)), 1.f, 1e-5f);
}

TEST_F(TrackPropsTest, APauseStopsTheCoin) {
    BuildCoin(false, false, true);
    Frames(3);
    const eng::Quat before = coin->transform().localRotation();
    // Set only after the coin has started, because its start would put the scale back to 1.
    engine.time().setTimeScale(0.f);
    Frames(10);
    EXPECT_EQ(coin->transform().localRotation(), before);
}

TEST_F(TrackPropsTest, AShortLivedObjectIsGoneOneSecondAfterItStarts) {
    Build([](eng::Scene& s) { s.CreateObject("Score").Attach<DestroyCoin>(); });
    // One second is 30 frames: 29 is still short of it, and two more are past it.
    Frames(29);
    EXPECT_NE(engine.Find("Score"), nullptr);
    Frames(2);
    EXPECT_EQ(engine.Find("Score"), nullptr);
}

}  // namespace
