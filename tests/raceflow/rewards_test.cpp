/*
 * Checks what a win pays and that the coin balance stops at the largest int. The payout runs when
 * the panel carrying MissionComplete becomes shown: it takes the saved level, the balance and the
 * seconds left, and writes the bonus, the new balance, the next level and a level key. Some tests
 * show a bare panel again and again through Win, others go through a whole RaceScene. The inputs
 * are saved or static values, so they have to be in place before the panel appears.
 */
#include <climits>

#include "race/BombDisposeTimer.h"
#include "rider/Example.h"
#include "tests/raceflow/RaceFlowFixture.h"

namespace {

class RewardsTest : public raceflow_test::RaceFlowFixture {
protected:
    eng::SceneObject* screen = nullptr;

    void BuildWonScreen() {
        Build([&](eng::Scene& s) {
            screen = &s.CreateObject("MissionCompletePanel");
            // Hidden before the component is attached, so that building the scene does not pay out
            // and Win makes the first payment.
            screen->SetShown(false);
            screen->Attach<MissionComplete>();
        });
        Frames(1);
    }
    void Win() {
        // Becoming shown triggers the payout at once, without a frame. Hiding the panel again
        // readies it for the next call.
        screen->SetShown(true);
        screen->SetShown(false);
    }
};

TEST_F(RewardsTest, EveryLevelRowPaysItsBonusAndTenCoinsPerWholeSecondLeft) {
    struct Case {
        int level;
        int balance;
        float secondsLeft;
        int bonus;
        int balanceAfter;
        int levelAfter;
        const char* levelKey;  // written 1, or none
    };
    // In the second row 30.9 s count as 30 whole seconds, so 50 + 200 + 300 = 550. Levels 9 and -1
    // pay nothing, not even for the time left, and the saved level is not raised beyond 8.
    const Case cases[] = {
        {0, 0, 0.f, 200, 200, 1, "Level2"},  // fresh install, first win
        {0, 50, 30.9f, 200, 50 + 200 + 300, 1, "Level2"},
        {1, 100, 0.f, 5000, 5100, 2, "Level3"},
        {2, 0, 4.f, 1000, 1040, 3, "Level4"},
        {2, 10000, 0.f, 1000, 11000, 3, "Level4"},  // the early levels' extra is no multiple of the balance
        {3, 7, 0.99f, 1000, 1007, 4, "Level5"},
        {4, 0, 0.f, 1000, 1000, 5, "Level6"},
        {5, 1000, 20.f, 1500, 2700, 6, "Level7"},
        {6, 1000, 12.7f, 1500, 2620, 7, "Level8"},
        {7, 0, 1.5f, 2000, 2010, 8, "Level9"},
        {8, 0, 0.f, 2000, 2000, 8, nullptr},
        {9, 500, 10.f, 0, 500, 9, nullptr},
        {-1, 500, 10.f, 0, 500, 0, "Level1"},
    };
    BuildWonScreen();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        // Clears the neighbouring keys as well, so the loop after Win can demand that no other key
        // was written.
        for (int n = 0; n <= 10; ++n) store.SetInt("Level" + std::to_string(n), 0);
        store.SetInt("SelectLevel", c.level);
        store.SetInt("TotalCoins", c.balance);
        BombDisposeTimerState::activationTime = c.secondsLeft;
        // Matches no row, so a level without a bonus must store 0 itself instead of leaving the
        // old value.
        MissionCompleteState::missionCompleteBonus = 12345;
        Win();
        EXPECT_EQ(MissionCompleteState::missionCompleteBonus, c.bonus);
        EXPECT_EQ(store.GetInt("TotalCoins"), c.balanceAfter);
        EXPECT_EQ(store.GetInt("SelectLevel"), c.levelAfter);
        for (int n = 0; n <= 10; ++n) {
            const std::string key = "Level" + std::to_string(n);
            EXPECT_EQ(store.GetInt(key), c.levelKey && key == c.levelKey ? 1 : 0) << key;
        }
    }
}

TEST_F(RewardsTest, BalanceSaturatesAtTheLargestValue) {
    struct Case {
        int level;
        int balance;
        float secondsLeft;
    };
    // In the second row the bonus of 2000 still fits, ending 1 below the limit, and the 50 coins
    // for 5 s then go over.
    const Case cases[] = {
        {1, INT32_MAX - 10, 0.f},   // the bonus alone goes over
        {7, INT32_MAX - 2001, 5.f},  // the time bonus goes over
        {7, INT32_MAX, 0.f},        // already at the limit
        {6, 0, 1e12f},              // a time bonus too large for an int
    };
    BuildWonScreen();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "balance " << c.balance);
        store.SetInt("SelectLevel", c.level);
        store.SetInt("TotalCoins", c.balance);
        BombDisposeTimerState::activationTime = c.secondsLeft;
        Win();
        EXPECT_EQ(store.GetInt("TotalCoins"), INT32_MAX);
    }
}

TEST_F(RewardsTest, LastLevelPaysAgainAfterTheRaceStartClamp) {
    raceflow_test::RaceScene race;
    Mode("QuickRace");
    store.SetInt("SelectLevel", 7);
    BombDisposeTimerState::activationTime = 0.f;
    for (int win = 1; win <= 2; ++win) {
        SCOPED_TRACE(testing::Message() << "win " << win);
        // The first win leaves the level at 8. The new race start brings it back to 7, so the
        // second win pays 2000 again and makes 4000.
        Build([&](eng::Scene& s) { race = raceflow_test::RaceScene{}; race.Build(s); }, "GamePlay");
        Frames(1);
        EXPECT_EQ(store.GetInt("SelectLevel"), 7);
        GuiControllerState::missionComplete = true;
        Seconds(0.6);
        EXPECT_EQ(store.GetInt("TotalCoins"), 2000 * win);
        EXPECT_EQ(store.GetInt("SelectLevel"), 8);
        EXPECT_EQ(store.GetInt("Level9"), 1);
    }
}

TEST_F(RewardsTest, BonusOfAnEarlierWinStaysShownAfterALoss) {
    raceflow_test::RaceScene race;
    // Set by hand as an earlier win would leave it; the loss below must not overwrite it.
    MissionCompleteState::missionCompleteBonus = 1500;
    Build([&](eng::Scene& s) { race.Build(s); }, "GamePlay");
    GuiControllerState::gameOver = true;
    Frames(2);
    EXPECT_EQ(race.bonusText->text, "1500");
}

TEST_F(RewardsTest, TiltCoinsAndAdPointsSaturateToo) {
    Example* example = nullptr;
    Build([&](eng::Scene& s) { example = &s.CreateObject("Rider").Attach<Example>(); });
    store.SetInt("tilt", 1);
    // Leaves room for 3 coins, so AdPoints has to fill it and stop, not wrap round to a negative
    // balance. Scoring then starts from the limit itself.
    store.SetInt("TotalCoins", INT32_MAX - 3);
    example->AdPoints();
    EXPECT_EQ(store.GetInt("TotalCoins"), INT32_MAX);
    example->Scoring();
    EXPECT_EQ(store.GetInt("TotalCoins"), INT32_MAX);
}

}  // namespace
