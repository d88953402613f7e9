/*
 * Plays the start-up consent flow frame by frame: which of the two splash screens is up, when the
 * main menu loads and what gets stored in the preferences. Tests that need a ConsentAd value store
 * it before makeSplash builds the controller, and step one frame before they look at the screens.
 * From there time is counted in frames through runFor, so a check just before and one just after
 * the seven seconds pin the moment of the scene change. The last test leaves the splash out and
 * checks GameId alone.
 */
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/AdsScripts/RemoteConfigurationSetting.h"
#include "game/SplashScripts/AdsConsentFirstController.h"
#include "game/SplashScripts/GameId.h"
#include "tests/support/game_fixture.h"

namespace {

// The splash's controller with its two screens, both left on as a careless scene might.
class ConsentSplashTest : public test::GameTest {
protected:
    void makeSplash() {
        controller = make("Splash")->addComponent<AdsConsentFirstController>();
        userSplash = make("User Splash");
        privacySplash = make("Privacy Policy Splash");
        controller->UserSplash = userSplash;
        controller->privacyPolicySplash = privacySplash;
    }
    const std::string& scene() const { return engine->scenes().activeName(); }
    // Runs frames of 1/60 s until `seconds` have passed since the call.
    void runFor(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a float product that lands just under a whole
        // number does not lose one: 6.95 s gives 417 frames and 0.1 s gives 6.
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i)
            frame();
    }

    AdsConsentFirstController* controller = nullptr;
    eng::GameObject* userSplash = nullptr;
    eng::GameObject* privacySplash = nullptr;
};

TEST_F(ConsentSplashTest, TheFirstRunHoldsThePrivacySplashUntilAcceptedThenTheMenuFollows7SecondsLater) {
    // Both values are set to something else first, so the checks below prove that the controller
    // changed them. The sleep timeout is already changed when makeSplash returns, the time scale
    // by the end of the first frame.
    engine->time().setTimeScale(0);
    engine->app().setSleepTimeout(30);
    makeSplash();
    EXPECT_EQ(engine->app().sleepTimeout(), eng::Application::kNeverSleep);
    frame();
    EXPECT_EQ(engine->time().timeScale(), 1);
    EXPECT_TRUE(privacySplash->activeSelf());
    EXPECT_FALSE(userSplash->activeSelf());

    runFor(60);
    EXPECT_TRUE(privacySplash->activeSelf()) << "no time-out";
    EXPECT_EQ(engine->prefs().getInt("ConsentAd"), 0);

    controller->UserSplashScreen(); // the accept button
    EXPECT_EQ(engine->prefs().getInt("ConsentAd"), 1);
    EXPECT_FALSE(privacySplash->activeSelf());
    EXPECT_TRUE(userSplash->activeSelf());
    // The count starts at the accept button, not at the first frame. The change must fall between
    // 417 and 423 frames, which leaves room for rounding in the summed frame times.
    runFor(6.95f);
    EXPECT_EQ(scene(), "");
    runFor(0.1f);
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_EQ(engine->scenes().activeIndex(), 1);
}

TEST_F(ConsentSplashTest, OnceAcceptedTheUserSplashShowsAtOnceAndTheMenuFollows7SecondsAfterTheFirstFrame) {
    engine->prefs().setInt("ConsentAd", 1);
    makeSplash();
    frame();
    EXPECT_FALSE(privacySplash->activeSelf());
    EXPECT_TRUE(userSplash->activeSelf());
    runFor(6.9f);
    EXPECT_EQ(scene(), "");
    runFor(0.15f);
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(ConsentSplashTest, TheSplashTimeIsGameTimeAndStandsStillWhilePaused) {
    engine->prefs().setInt("ConsentAd", 1);
    makeSplash();
    frame();
    // runFor counts frames, not game time, so these 600 frames add nothing to the splash's clock
    // and the full seven seconds are still to come.
    engine->time().setTimeScale(0);
    runFor(10);
    EXPECT_EQ(scene(), "");
    engine->time().setTimeScale(1);
    runFor(7);
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(ConsentSplashTest, ThePrivacyButtonOpensTheRemoteLinkOnceItIsKnown) {
    std::vector<std::string> opened;
    engine->app().setUrlOpener([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    makeSplash();
    frame();
    controller->PrivacyOpen(); // no remote configuration in this scene: nothing at all
    EXPECT_FALSE(eng::Log::contains("refused to open"));

    auto* remote = make("Remote")->addComponent<RemoteConfigurationSetting>();
    frame();
    controller->PrivacyOpen(); // before the first fetch the link is empty, which does not open
    EXPECT_TRUE(eng::Log::contains("refused to open \"\""));
    remote->privacyLink = "https://example.com/privacy";
    controller->PrivacyOpen();
    // A single entry also proves that neither of the two earlier presses reached the opener.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/privacy"});
    EXPECT_TRUE(privacySplash->activeSelf()) << "reading the policy is not accepting it";
}

TEST_F(ConsentSplashTest, GameIdRewritesItsPreferenceEachTimeItIsCreated) {
    // Another value is stored first, so a component that left the preference alone would be
    // caught.
    engine->prefs().setString("GameId", "cleared by hand");
    auto* id = make("Game Id")->addComponent<GameId>();
    EXPECT_EQ(id->gameid, "");
    EXPECT_EQ(engine->prefs().getString("GameId"), "");

    eng::GameObject* prototype = make("Template");
    // The template is switched off before the component is added, so the id can be filled in
    // before anything is activated. The copy is then switched on and stores the id it took from
    // the template.
    prototype->setActive(false);
    prototype->addComponent<GameId>()->gameid = "shawarma-night";
    engine->world().instantiate(*prototype)->setActive(true);
    EXPECT_EQ(engine->prefs().getString("GameId"), "shawarma-night");
    EXPECT_TRUE(eng::Log::contains("shawarma-night"));
}

} // namespace
