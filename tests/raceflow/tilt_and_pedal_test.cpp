/*
 * Drives two components through a test engine and checks what they leave in the store, the log,
 * the scene and static state. A case first writes the stored or static values, then builds a
 * scene, then advances simulated time, because the components are expected to pick up those values
 * when they start. One group holds a tilt and counts the coins paid for it; the other raises and
 * lowers an effort value and reads the speed step chosen from it. Loops that rebuild the scene
 * also reset the values they check, so one case does not feed the next.
 */
#include <cmath>

#include "rider/Example.h"
#include "rider/TouchButtonlogic.h"
#include "tests/raceflow/RaceFlowFixture.h"

namespace {

class TiltCoinsTest : public raceflow_test::RaceFlowFixture {
protected:
    Example* example = nullptr;
    eng::Text* coinText = nullptr;
    eng::SceneObject* scoreTemplate = nullptr;

    // The scheme goes into the store before Build so that the component finds it when it starts.
    // The popup template is hidden, and the member pointers are replaced on every call, so they
    // refer to the latest scene.
    void BuildRider(int tilt) {
        store.SetInt("tilt", tilt);
        Build([&](eng::Scene& s) {
            coinText = &s.CreateObject("Text_Coin").Attach<eng::Text>();
            scoreTemplate = &s.CreateObject("ScorePopup");
            scoreTemplate->SetShown(false);
            example = &s.CreateObject("Rider").Attach<Example>();
            example->scores = scoreTemplate;
        });
    }
    // The tilt stays set after the time has run; it lasts until the next Hold or a direct write to
    // the input.
    void Hold(float tilt, double seconds) {
        engine.input().acceleration.x = tilt;
        Seconds(seconds);
    }
    int Coins() { return store.GetInt("TotalCoins"); }
    // Counts the copies by their "(Clone)" suffix, which leaves the template itself out. A null
    // lookup means that no copy exists and counts as 0.
    std::size_t PopUps() {
        const auto* copies = engine.scene().AllNamed("ScorePopup(Clone)");
        return copies ? copies->size() : 0;
    }
};

TEST_F(TiltCoinsTest, HoldingATiltPaysFiveCoinsPerFullSecond) {
    struct Case {
        float tilt;
        double seconds;
        int coins;
    };
    // The durations stay clear of whole seconds, so a frame of rounding cannot change the result.
    // Holding 0.8 for 3.5 s contains three full seconds: 3 x 5 = 15 coins and 15 / 5 = 3 popups.
    // In the 0.9 s case, a payment still pending would fall due in the level stretch that follows,
    // and the total would show it.
    const Case cases[] = {{0.8f, 0.9, 0}, {0.8f, 1.1, 5}, {0.8f, 3.5, 15}, {-0.7f, 3.5, 15}, {1.f, 2.5, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tilt " << c.tilt << " for " << c.seconds << " s");
        store.SetInt("TotalCoins", 100);
        BuildRider(0);
        Hold(c.tilt, c.seconds);
        Hold(0.f, 2.0);  // back to level: nothing more is paid
        EXPECT_EQ(Coins(), 100 + c.coins);
        EXPECT_EQ(PopUps(), static_cast<std::size_t>(c.coins / 5));
        if (c.coins) {
            EXPECT_EQ(coinText->text, std::to_string(100 + c.coins));
        }
    }
}

TEST_F(TiltCoinsTest, DirectionAndLevelAreLogged) {
    BuildRider(0);
    Hold(0.6f, 0.1);
    Hold(-0.6f, 0.1);
    Hold(0.25f, 0.1);
    Hold(-0.3f, 0.1);  // another level tilt: its own line, not the last one's again
    EXPECT_TRUE(Logged("Left"));
    EXPECT_TRUE(Logged("Right"));
    EXPECT_TRUE(Logged("Accel0.25"));
    EXPECT_TRUE(Logged("Accel-0.3"));
}

TEST_F(TiltCoinsTest, ExactlyHalfAGIsLevelAndCancelsThePayment) {
    for (float edge : {0.5f, -0.5f}) {
        SCOPED_TRACE(edge);
        store.SetInt("TotalCoins", 0);
        BuildRider(0);
        // The two tilted stretches, 0.9 s and 0.5 s at 0.8, add up to 1.4 s but neither reaches a
        // full second. If the single frame at exactly 0.5 counted as tilted, the hold would run on
        // and pay 5 coins.
        Hold(edge * 1.6f, 0.9);
        Hold(edge, 1.0 / 30.0);
        Hold(edge * 1.6f, 0.5);
        EXPECT_EQ(Coins(), 0);
        EXPECT_TRUE(Logged("Accel" + eng::LogFloat(edge)));
    }
}

// After a payment the tilt asks again; a level frame then cancels those asks too, however many frames were level
// before the payment.
TEST_F(TiltCoinsTest, ALevelFrameAfterAPaymentStillCancelsTheNextOne) {
    store.SetInt("TotalCoins", 0);
    BuildRider(0);
    Hold(0.f, 0.5);
    Hold(0.8f, 1.1);
    ASSERT_EQ(Coins(), 5);
    // The second payment would fall due about 2 s into the tilt, and this hold stops at about 1.6
    // s. The level frame cancels it, and the 0.6 s afterwards is too short to earn a new one, so
    // the total stays at 5.
    Hold(0.8f, 0.5);
    Hold(0.f, 1.0 / 30.0);
    Hold(0.8f, 0.6);
    Hold(0.f, 1.0);
    EXPECT_EQ(Coins(), 5);
}

TEST_F(TiltCoinsTest, OtherSchemesNeitherPayNorLog) {
    struct Case {
        int tilt;
        bool clearsSpeedSwap;
    };
    for (const Case c : {Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(testing::Message() << "tilt " << c.tilt);
        engine.log().Clear();
        store.SetInt("TotalCoins", 0);
        // A non-zero marker, so that a scheme that clears the value (0) can be told from one that
        // leaves it alone (3).
        ExampleState::speedSwap = 3.f;
        BuildRider(c.tilt);
        EXPECT_EQ(ExampleState::speedSwap, c.clearsSpeedSwap ? 0.f : 3.f);
        Hold(0.9f, 3.0);
        EXPECT_EQ(Coins(), 0);
        EXPECT_TRUE(engine.log().lines().empty());
    }
}

TEST_F(TiltCoinsTest, AdPointsAddsFiveAndRefreshesTheLabel) {
    store.SetInt("TotalCoins", 40);
    // Scheme 1 pays nothing for tilting, so the 5 coins can come only from the direct call, which
    // is also expected to make no popup.
    BuildRider(1);
    example->AdPoints();
    EXPECT_EQ(Coins(), 45);
    EXPECT_EQ(coinText->text, "45");
    EXPECT_EQ(PopUps(), 0u);
}

TEST_F(TiltCoinsTest, PaymentsStandStillWhilePaused) {
    BuildRider(0);
    // The tilt is held throughout, also during the pause. Scaled time adds up to 0.5 + 0 + 0.6 =
    // 1.1 s, enough for one payment; counting the paused 3 s would pay before the scale returns to
    // 1.
    engine.input().acceleration.x = 0.8f;
    Seconds(0.5);
    engine.time().setTimeScale(0.f);
    Seconds(3.0);
    EXPECT_EQ(Coins(), 0);
    engine.time().setTimeScale(1.f);
    Seconds(0.6);
    EXPECT_EQ(Coins(), 5);
}

class PedalButtonTest : public raceflow_test::RaceFlowFixture {
protected:
    TouchButtonlogic* button = nullptr;
    void BuildButton(float effort = 0.f) {
        // The speed is static and survives a rebuild. Setting it to 99, which is none of the
        // steps, shows whether the component has written to it.
        TouchButtonlogicState::speed = 99.f;
        Build([&](eng::Scene& s) {
            button = &s.CreateObject("Pedal").Attach<TouchButtonlogic>();
            button->timeGame = effort;
        });
    }
    // The change of effort in one frame, taken from the engine's smoothed step so that it follows
    // the same rounding as the running time.
    float Step() { return 2.f * engine.time().smoothedFrameStep(); }
};

TEST_F(PedalButtonTest, HoldingClimbsThroughTheStepsAndReleasingFallsBack) {
    BuildButton();
    button->SpeedButtonDown();
    struct Moment {
        int frame;
        float speed;
    };
    // The effort rises by 2 per second: 1/15 a frame.
    const Moment climb[] = {{7, 0.f}, {9, 4.f}, {13, 6.f}, {20, 8.f}, {40, 12.f}, {60, 12.f}, {100, 12.f}};
    int frame = 0;
    for (const auto& m : climb) {
        Frames(m.frame - frame);
        frame = m.frame;
        EXPECT_EQ(TouchButtonlogicState::speed, m.speed) << "frame " << m.frame;
    }
    EXPECT_GT(button->timeGame, 5.f);
    // The rise stops on the first frame past 5, so the overshoot is at most one step; the small
    // margin absorbs the rounding of the repeated additions.
    EXPECT_LT(button->timeGame, 5.f + Step() + 1e-4f);
    const float top = button->timeGame;
    Frames(10);
    EXPECT_EQ(button->timeGame, top);  // held above 5: nothing changes

    button->SpeedButtonUp();
    Frames(60);  // 2 s: from just above 5 to about 1
    EXPECT_EQ(TouchButtonlogicState::speed, 8.f);
    Frames(60);
    EXPECT_LT(button->timeGame, 0.f);
    // The fall ends in the same way, on the first frame below 0.
    EXPECT_GT(button->timeGame, -Step() - 1e-4f);
    EXPECT_EQ(TouchButtonlogicState::speed, 0.f);
    const float bottom = button->timeGame;
    Frames(10);
    EXPECT_EQ(button->timeGame, bottom);
}

TEST_F(PedalButtonTest, StepEdgesBelongToTheLowerStep) {
    struct Case {
        float effortAfter;
        float speed;
    };
    // 99 stands for the step left from before: above 3 it is not changed.
    const Case cases[] = {{0.5f, 0.f}, {0.7f, 4.f}, {1.f, 6.f}, {2.f, 8.f}, {3.f, 12.f}, {3.5f, 99.f}, {4.9f, 99.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effortAfter);
        BuildButton();
        Frames(1);  // the component starts: speed 0
        TouchButtonlogicState::speed = 99.f;
        // An effort that one frame takes exactly to the edge: released from above or, where the floats allow
        // no such value, held from below.
        auto reaching = [&](float sign) {
            // Subtracting a step and adding it back need not round to the same float, so
            // neighbouring floats are tried: even counts go up, odd ones down, up to 255 either
            // side. For the 0.5 edge when released, the search starts near 0.5 + 1/15 = 0.567.
            const float guess = c.effortAfter + sign * Step();
            for (int ulps = 0; ulps < 512; ++ulps) {
                float x = guess;
                for (int i = 0; i < ulps / 2; ++i) x = std::nextafter(x, ulps % 2 ? 0.f : 10.f);
                if (x - sign * Step() == c.effortAfter) return std::optional<float>(x);
            }
            return std::optional<float>();
        };
        auto from = reaching(1.f);
        // The pedal must be held when the effort has to arrive from below, and released when it
        // falls from above.
        button->SpeedBool = !from;
        if (!from) from = reaching(-1.f);
        ASSERT_TRUE(from.has_value());
        const float before = *from;
        button->timeGame = before;
        Frames(1);
        ASSERT_EQ(button->timeGame, c.effortAfter);
        EXPECT_EQ(TouchButtonlogicState::speed, c.speed);
    }
}

TEST_F(PedalButtonTest, StartClearsTheSharedStepAndKeepsTheSceneEffort) {
    BuildButton(4.f);  // above the steps, so the first frame leaves the cleared step alone
    // Building alone leaves the marker in place; the component starts on the first frame.
    EXPECT_EQ(TouchButtonlogicState::speed, 99.f);
    Frames(1);
    EXPECT_NEAR(button->timeGame, 4.f - Step(), 1e-5f);
    EXPECT_EQ(TouchButtonlogicState::speed, 0.f);
}

}  // namespace
