/*
 * Checks the countdown that leads to an ad break, first without an ad manager and then with the
 * test-mode networks. The countdown reads its delay once from the remote-configuration component,
 * counts down in scaled game time, shows the rest as text and fill, and then raises the panel. The
 * advert button or a paid reward hides the panel and starts the full time again. The remote
 * component must exist, and have had a frame, before the countdown starts.
 */
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/AdsScripts/RemoteConfigurationSetting.h"
#include "game/Scripts/AdCooldownManager.h"
#include "game/Scripts/GameManager.h"
#include "tests/game/ads_fixture.h"
#include "tests/support/game_fixture.h"

namespace {

// The ad break of the HUD: its panel with the two buttons, the text and the fill, armed from the
// remote delay of a remote-configuration component made beforehand (as the splash makes it).
class AdCooldownTest : public test::GameTest {
protected:
    // The countdown looks at the connection when it starts, so the tests begin online. One that
    // needs to be offline overrides this before calling start().
    void SetUp() override {
        test::GameTest::SetUp();
        engine->app().setReachabilityOverride(eng::Reachability::ViaLocalArea);
    }
    void makeRemote(int delay) {
        remote = make("Remote")->addComponent<RemoteConfigurationSetting>();
        remote->GameplayAdsDealy = delay;
    }
    void makeCountdown(bool withTextAndFill = true) {
        eng::GameObject* root = make("Ad Break");
        // Kept inactive while the references are filled in, so the component first runs with its
        // panel, buttons, text and fill already set.
        root->setActive(false);
        countdown = root->addComponent<AdCooldownManager>();
        panel = make("Ad Panel", root);
        countdown->adPanel = panel;
        countdown->adButton = make("Ad Button", panel)->addComponent<eng::ui::Button>();
        countdown->rewarBtn = make("Reward Button", panel)->addComponent<eng::ui::Button>();
        // Without these the two pointers stay unset, and text() and fill() must not be called.
        if (withTextAndFill) {
            countdown->countdownText = make("Text", root)->addComponent<eng::ui::Text>();
            countdown->cooldownFillImage = make("Fill", root)->addComponent<eng::ui::Image>();
        }
        root->setActive(true);
    }
    void start(int delay, bool withTextAndFill = true) {
        makeRemote(delay);
        // Gives the remote component its first frame, in which it makes itself known, before the
        // countdown looks for it.
        frame();
        makeCountdown(withTextAndFill);
        frame();
    }
    const std::string& text() const { return countdown->countdownText->text; }
    float fill() const { return countdown->cooldownFillImage->fillAmount; }
    bool panelShown() const { return panel->activeSelf(); }
    // Frames until the panel comes up; false if it has not within `limit` seconds.
    bool runUntilPanel(float limit) {
        return runUntil([this] { return panelShown(); }, limit);
    }

    // Set by the helpers and owned by the world. A test that destroys the objects must not use
    // these afterwards.
    RemoteConfigurationSetting* remote = nullptr;
    AdCooldownManager* countdown = nullptr;
    eng::GameObject* panel = nullptr;
};

TEST(AdCountdownText, IsTheSecondsLeftRoundedUpWithAtLeastTwoDigits) {
    // Part seconds count as whole ones: 9.3 gives "10s" and 0.4 gives "01s", so "00s" appears only
    // when no time is left. Two digits are a minimum, as 120 shows, and negative time reads as
    // zero.
    const std::pair<float, const char*> cases[] = {{80, "80s"},   {45, "45s"}, {9.3f, "10s"}, {5, "05s"},
                                                   {0.4f, "01s"}, {0, "00s"},  {120, "120s"}, {-1, "00s"}};
    for (const auto& [seconds, expected] : cases) {
        char text[16];
        AdCooldownManager::formatCountdown(seconds, text);
        EXPECT_STREQ(text, expected) << seconds;
    }
}

TEST_F(AdCooldownTest, TheRemoteDelayCountsDownToTheAdPanel) {
    start(80);
    EXPECT_TRUE(countdown->configLoaded);
    EXPECT_EQ(countdown->cooldownTime, 80);
    EXPECT_TRUE(eng::Log::contains("True ConfigLoaded"));
    EXPECT_EQ(text(), "80s");
    EXPECT_NEAR(fill(), 1, 0.001);
    EXPECT_FALSE(panelShown());

    // With less than a second left the text still says one, while the fill follows the exact time:
    // timer / 80.
    ASSERT_TRUE(runUntil([this] { return countdown->timer < 1; }, 80));
    EXPECT_EQ(text(), "01s");
    EXPECT_NEAR(fill(), countdown->timer / 80, 1e-6);
    ASSERT_TRUE(runUntilPanel(2));
    EXPECT_EQ(countdown->timer, 0);
    EXPECT_EQ(text(), "00s") << "the frame the time runs out";
    // The text is one frame behind the panel. The frame that raises the panel still writes "00s",
    // and the next one switches to the ready text and a full fill.
    frame();
    EXPECT_EQ(text(), "Ad Ready!");
    EXPECT_EQ(fill(), 1);
    EXPECT_EQ(countdown->timer, 0);
}

TEST_F(AdCooldownTest, APauseHoldsTheCountdownWhereItWas) {
    start(5);
    EXPECT_EQ(text(), "05s");
    run(2);
    const float left = countdown->timer;
    // The countdown uses scaled time, so at scale 0 it must not move at all. The comparison below
    // is therefore exact.
    engine->time().setTimeScale(0);
    run(30);
    EXPECT_EQ(countdown->timer, left);
    EXPECT_FALSE(panelShown());
    engine->time().setTimeScale(1);
    // Only the time left before the pause is needed, about 3 of the 5 seconds, so the countdown
    // went on and did not start again.
    EXPECT_TRUE(runUntilPanel(left + 0.1f));
}

TEST_F(AdCooldownTest, TheAdvertButtonWhilePausedResumesTheGameAndStartsAFullCountdown) {
    start(5);
    ASSERT_TRUE(runUntilPanel(6));
    engine->time().setTimeScale(0);
    countdown->adButton->click(); // no ad manager in this scene: no advert, the break still ends
    // Checked without running a frame: the click itself restores the time scale, hides the panel
    // and refills the timer and text.
    EXPECT_EQ(engine->time().timeScale(), 1);
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(countdown->timer, 5);
    EXPECT_EQ(text(), "05s");
}

TEST_F(AdCooldownTest, TheRewardButtonWithoutAnAdManagerLeavesThePanelUp) {
    start(5);
    ASSERT_TRUE(runUntilPanel(6));
    countdown->rewarBtn->click();
    frame();
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(text(), "Ad Ready!");
    countdown->GiveReward(); // what the ad manager calls once the video has paid
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(countdown->timer, 5);
}

TEST_F(AdCooldownTest, OfflineAtTheStartTheCountdownStaysOffForTheScene) {
    // Set before start(), because the connection is judged when the countdown begins. Coming back
    // online later does not revive it.
    engine->app().setReachabilityOverride(eng::Reachability::NotReachable);
    start(5);
    EXPECT_EQ(text(), "No Internet");
    EXPECT_EQ(fill(), 0);
    engine->app().setReachabilityOverride(eng::Reachability::ViaCarrierData);
    countdown->ResetTimer(); // the director's reset changes nothing either
    EXPECT_FALSE(runUntilPanel(10));
    EXPECT_EQ(text(), "No Internet");
}

TEST_F(AdCooldownTest, WithoutAPositiveDelayTheCountdownWaitsForTheScene) {
    for (int delay : {0, -5, 1000 /* no remote component */}) {
        SCOPED_TRACE(delay);
        // 1000 only marks the round with no remote component. It is never used as a delay.
        if (delay != 1000) makeRemote(delay);
        frame();
        makeCountdown();
        frame();
        EXPECT_FALSE(countdown->configLoaded);
        EXPECT_EQ(text(), "Waiting...");
        if (remote) remote->GameplayAdsDealy = 5; // nothing reads it again
        // Seven seconds is longer than the delay of 5 written above, so a countdown that picked it
        // up late would show its panel in time to be caught.
        EXPECT_FALSE(runUntilPanel(7));
        EXPECT_EQ(text(), "Waiting...");
        // Each round removes its objects so that the next one does not find the old remote
        // component. The pointer is cleared because the last round makes none and tests it for
        // null.
        engine->world().destroy(countdown->gameObject());
        if (remote) engine->world().destroy(remote->gameObject());
        remote = nullptr;
        frame();
    }
}

TEST_F(AdCooldownTest, GoingOfflineAfterTheStartStillOffersTheBreakAndTheAdvertButtonRestartsIt) {
    start(3);
    // The connection is lost only after the countdown has begun, so unlike an offline start this
    // does not switch it off.
    engine->app().setReachabilityOverride(eng::Reachability::NotReachable);
    ASSERT_TRUE(runUntilPanel(4));
    countdown->adButton->click();
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(countdown->timer, 3);
}

TEST_F(AdCooldownTest, WithoutTextOrFillTheCountdownAndPanelStillWork) {
    start(2, false);
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(runUntilPanel(3));
    countdown->adButton->click();
    EXPECT_FALSE(panelShown());
}

TEST_F(AdCooldownTest, TheDirectorResetsTheCountdownWhenTheShiftStarts) {
    start(30);
    run(10);
    // About 20 of the 30 seconds are left, so the value near 30 below must come from the reset
    // made in the game manager's first frame.
    ASSERT_LT(countdown->timer, 21);
    make("Game Manager")->addComponent<GameManager>();
    frame();
    EXPECT_NEAR(countdown->timer, 30, 0.02);
}

// The break's buttons on the test-mode networks.
class AdBreakAdvertsTest : public test::AdsTest {
protected:
    // Brings the scene to the moment the panel is up, with a delay of 3 seconds. No buttons are
    // made, as the tests call the countdown's methods directly. The networks are prepared, but the
    // mediation is left for the test to initialise.
    void startBreak() {
        startNetworks();
        makeManager([](Ads_Manager&, RemoteConfigurationSetting& r) {
            r.AdInter = true;
            r.GameplayAdsDealy = 3;
        });
        RemoteConfigurationSetting::instance = remote; // as its first frame does; no fetch here
        eng::GameObject* root = make("Ad Break");
        countdown = root->addComponent<AdCooldownManager>();
        panel = make("Ad Panel", root);
        countdown->adPanel = panel;
        countdown->countdownText = make("Text", root)->addComponent<eng::ui::Text>();
        advance(3.2f);
        ASSERT_TRUE(panel->activeSelf());
    }
    AdCooldownManager* countdown = nullptr;
    eng::GameObject* panel = nullptr;
};

TEST_F(AdBreakAdvertsTest, ARewardedVideoEndsTheBreakOnlyOnceWatchedToItsEnd) {
    startBreak();
    engine->app().setReachabilityOverride(eng::Reachability::NotReachable);
    // Empties the captured log, so that any line found below was written by the offline call.
    eng::Log::clearCapture();
    countdown->ShowRewardAd(); // offline the button does nothing, not even the notice
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_TRUE(gameLines().empty()) << gameLines().front();
    engine->app().setReachabilityOverride(eng::Reachability::ViaLocalArea);

    countdown->ShowRewardAd(); // the networks have not started: nothing is ready
    EXPECT_EQ(logged("Reward AppLovin Not Loaded"), 1);
    EXPECT_TRUE(notice->activeSelf());
    advance(0.1f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(countdown->countdownText->text, "Ad Ready!");

    manager->InitializeMaxlovin();
    // Gives the network time to start and load a video before one is asked for.
    advance(1.5f);
    // The game is paused before the video, so the time scale of 1 found afterwards shows that the
    // reward resumed it.
    engine->time().setTimeScale(0);
    countdown->ShowRewardAd();
    ASSERT_EQ(logged("Reward AppLovin Will Display"), 1);
    advance(0.5f);
    EXPECT_TRUE(panel->activeSelf()) << "not paid yet";
    // Closing the advert is what leads to the reward. Until then the panel has to stay up.
    closeAdvert();
    advance(0.2f);
    EXPECT_EQ(logged("Rewarded ad received reward"), 1);
    EXPECT_EQ(engine->time().timeScale(), 1);
    EXPECT_FALSE(panel->activeSelf());
    // The countdown restarted from 3 with the reward and has run for at most the 0.2 seconds
    // advanced since.
    EXPECT_NEAR(countdown->timer, 3, 0.25f);
}

TEST_F(AdBreakAdvertsTest, TheAdvertButtonShowsTheMediationInterstitialAndRestartsAtOnce) {
    startBreak();
    manager->InitializeMaxlovin();
    advance(1.5f);
    countdown->ShowInterstitialAd();
    EXPECT_EQ(logged("Inters AppLovin Will Display"), 1);
    EXPECT_TRUE(overlay().fullScreenShowing());
    // No time is advanced after the call, so the panel is hidden and the timer refilled by the
    // call itself, without waiting for the advert to close.
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(countdown->timer, 3) << "the next countdown runs while the advert is on screen";
}

} // namespace
