/*
 * Exercises the HUD's coin counter, coin particles and alert on a small canvas. The balance lives
 * in the preferences under Cash_Key; AddCoins and ReduceCoins change it there and the counter's
 * text follows. SetUp leaves the canvas inactive so that a test can store a balance or add a sound
 * manager before start() brings the HUD up. Particles and alerts run on timers, so their tests run
 * frames between checks.
 */
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "game/Scripts/SoundManager.h"
#include "game/Scripts/UIManager.h"
#include "tests/support/game_fixture.h"

namespace {

// The HUD's coin counter, particles and alert.
class UIManagerCoinsTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        eng::GameObject* canvas = make("HUD");
        canvas->setActive(false);
        hud = canvas->addComponent<UIManager>();
        hud->CoinsCounter = make("Coins", canvas)->addComponent<eng::ui::Text>();
        hud->alertText = make("Alert", canvas)->addComponent<eng::ui::Text>();
        hud->alertText->gameObject()->setActive(false);
        particles = make("Coin Particles", canvas);
        particles->setActive(false);
        hud->CoinsParticles = particles;
    }
    void start() {
        hud->gameObject()->setActive(true);
        frame();
    }
    bool alertShown() const { return hud->alertText->gameObject()->activeSelf(); }

    UIManager* hud = nullptr;
    eng::GameObject* particles = nullptr;
};

TEST_F(UIManagerCoinsTest, TheCounterStartsFromTheStoreAndGoesBelowZero) {
    engine->prefs().setInt("Cash_Key", 100);
    start();
    EXPECT_EQ(hud->CoinsCounter->text, "100");
    // 100 - 150 gives -50 in the store, the text and the field alike; nothing holds the balance at
    // 0.
    hud->ReduceCoins(150);
    EXPECT_EQ(engine->prefs().getInt("Cash_Key"), -50);
    EXPECT_EQ(hud->CoinsCounter->text, "-50");
    EXPECT_EQ(hud->coins, -50);
}

TEST_F(UIManagerCoinsTest, EarnedCoinsChimeAndLostOnesAreSilent) {
    eng::GameObject* audio = make("Sound Manager");
    audio->setActive(false);
    SoundManager* sound = audio->addComponent<SoundManager>();
    sound->sfxSound = audio->addComponent<eng::AudioSource>();
    sound->coinsSound = eng::Assets::load<eng::AudioClip>("audio/coins.wav");
    audio->setActive(true);
    start();
    recordSounds(sound->sfxSound.get());
    hud->ReduceCoins(150);
    EXPECT_TRUE(heard.empty());
    hud->AddCoins(150);
    EXPECT_EQ(heard, std::vector<std::string>{"audio/coins.wav"});
}

TEST_F(UIManagerCoinsTest, TheBalanceStopsAtThe32BitLimitsInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case {
        int balance;
        bool add;
        int coin;
        int expected;
    };
    // The rows with kMin as the amount are the awkward ones, since -kMin does not fit in an int.
    // 10 - kMin is 2147483658, one past the range and more, so it stops at kMax; 10 + kMin is
    // -2147483638, which fits and must come out exact.
    const Case cases[] = {{kMax - 100, true, 150, kMax},  {kMax, true, kMax, kMax},
                          {kMin + 100, false, 150, kMin}, {kMin, false, kMax, kMin},
                          {10, false, kMin, kMax},        {10, true, kMin, kMin + 10},
                          {kMax, false, 150, kMax - 150}};
    start();
    for (const Case& c : cases) {
        // Stored behind the running HUD's back, so each case also needs the sum to start from the
        // store and not from a number the HUD remembers.
        engine->prefs().setInt("Cash_Key", c.balance);
        c.add ? hud->AddCoins(c.coin) : hud->ReduceCoins(c.coin);
        EXPECT_EQ(engine->prefs().getInt("Cash_Key"), c.expected)
            << c.balance << (c.add ? " + " : " - ") << c.coin;
        EXPECT_EQ(hud->CoinsCounter->text, std::to_string(c.expected));
    }
}

TEST_F(UIManagerCoinsTest, AnAlertShowsTheSignedAmountAndHidesAfterTwoRealSecondsAndAFade) {
    start();
    hud->AddCoins(150);
    hud->ShowAlert(150);
    EXPECT_EQ(hud->alertText->text, "+150");
    EXPECT_EQ(hud->alertText->color, (eng::Color{0, 1, 0, 1}));
    EXPECT_TRUE(alertShown());

    engine->time().setTimeScale(0); // paused: the 2 s still pass, the fade then waits for game time
    run(2.1f);
    EXPECT_TRUE(alertShown());
    engine->time().setTimeScale(1);
    run(0.3f);
    EXPECT_LT(hud->alertText->color.a, 1.0f);
    EXPECT_TRUE(alertShown());
    run(0.3f);
    EXPECT_FALSE(alertShown());

    // The comparison of colours below includes alpha, so a new alert has to be fully opaque again
    // after the last one faded.
    hud->ShowAlert(-150);
    EXPECT_EQ(hud->alertText->text, "-150");
    EXPECT_EQ(hud->alertText->color, (eng::Color{1, 0, 0, 1}));
}

TEST_F(UIManagerCoinsTest, ASecondAlertWithinTwoSecondsGoesAtTheFirstOnesTime) {
    start();
    hud->ShowAlert(150);
    run(1.5f);
    hud->ShowAlert(75);
    EXPECT_EQ(hud->alertText->text, "+75");
    // The second alert does not restart the wait. If it did, it would be only 1.2 s into its own
    // two seconds here and still be shown.
    run(1.2f); // 2.7 s after the first: its fade has ended
    EXPECT_FALSE(alertShown());
}

TEST_F(UIManagerCoinsTest, CoinParticlesShowForThreeSecondsAndRestartOnTheNextCoins) {
    start();
    hud->AddCoins(10);
    EXPECT_TRUE(particles->activeSelf());
    run(2.0f);
    hud->AddCoins(10);
    // Now 4 s after the first coins, whose three seconds would be over, but only 2 s after the
    // second. The 1.1 s below make that 3.1 s, and the particles go.
    run(2.0f);
    EXPECT_TRUE(particles->activeSelf());
    run(1.1f);
    EXPECT_FALSE(particles->activeSelf());
    EXPECT_EQ(engine->prefs().getInt("Cash_Key"), 20);
}

} // namespace
