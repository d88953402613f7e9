// The ad manager's own policy: the memory gate, one manager per run, app-open adverts on a return
// to the game, the notice, and what follows a closed interstitial.

#include <gtest/gtest.h>

#include "services/ads/simulated_mobile_ads.h"
#include "tests/game/ads_fixture.h"

namespace {

using test::AdsTest;
using namespace std::chrono_literals;

// Everything on for the mediation network's app-open advert on a return to the game.
void appOpenOnReturn(Ads_Manager&, RemoteConfigurationSetting& remote) {
    remote.AdAppopen = true;
    remote.InGameAppOpen = true;
    // Switching the second network off hands the app-open advert to the mediation network; the
    // interstitial test further down flips the same switch for that effect.
    remote.DisableAdmobAds = true;
}

// The gate is decided as the manager comes alive: adsStatus is already set before
// InitializeMaxlovin runs. Below the limit the second network still starts and gets the consent;
// only its advert requests are held back.
TEST_F(AdsTest, TheSecondNetworkNeedsMoreThan1024MegabytesOfMemory) {
    struct Case {
        int megabytes;
        AdType status;
        const char* line;
        int interstitialLoads;
    };
    // The two sizes sit on either side of the limit: 1024 is still refused and 1025 is the first
    // that passes.
    for (const Case& c :
         {Case{1024, AdType::NoAds, "Vrel >> System Memory is less than or equal to 1024, Not Showing Ads",
               0},
          Case{1025, AdType::Ads, "Vrel >> System Memory is greater than 1024, Showing Ads", 1}}) {
        SCOPED_TRACE(c.megabytes);
        startRun();
        // Has to come before makeManager, which brings the manager alive and with it the memory
        // check.
        engine->app().setSystemMemoryOverride(c.megabytes);
        makeManager([](Ads_Manager&, RemoteConfigurationSetting& remote) { remote.AdmobIntertital = true; });
        EXPECT_EQ(Ads_Manager::adsStatus, c.status);
        EXPECT_EQ(logged(c.line), 1);
        manager->InitializeMaxlovin();
        advance(0.5f);
        EXPECT_EQ(logged("Vrel >> Admob consent is send"), 1);
        EXPECT_EQ(logged("Vrel >> Admob: inter ad :LoadRequest"), c.interstitialLoads);
    }
}

TEST_F(AdsTest, TheFirstManagerIsKeptAcrossScenesAndALaterCopyGoes) {
    startNetworks();
    Ads_Manager* first = makeManager();
    EXPECT_EQ(Ads_Manager::instance.get(), first);
    EXPECT_EQ(engine->app().sleepTimeout(), eng::Application::kNeverSleep);

    // An eng::Ref turns false once its object is gone, which a raw pointer could not show. The
    // copy is still there right after it was added and disappears only with the next frame, while
    // `instance` keeps pointing at the first manager.
    eng::Ref<Ads_Manager> copy = make("SecondSplash")->addComponent<Ads_Manager>();
    EXPECT_TRUE(copy) << "a copy goes at the end of the frame";
    frame();
    EXPECT_FALSE(copy);
    EXPECT_EQ(Ads_Manager::instance.get(), first);

    // Taken before the scene is cleared, so each would turn false if its object went with the
    // scene. The switches are a component of the manager's object and the notice is its child, so
    // both stay as long as that object does.
    eng::Ref<Ads_Manager> kept = first;
    eng::Ref<RemoteConfigurationSetting> keptRemote = remote;
    engine->world().clearScene();
    frame();
    EXPECT_TRUE(kept);
    EXPECT_TRUE(keptRemote) << "the remote switches live on the manager's object";
    EXPECT_TRUE(kept->NoAdLoaded) << "so does the notice";
}

TEST_F(AdsTest, AMissingSceneReferenceIsAWarningAndAdvertsStayOff) {
    startNetworks();
    // Built by hand because makeManager would fill in both references. The fixture's `manager`
    // stays null in this test, so the calls go through `bare`.
    eng::GameObject* object = make("AdsManager");
    object->setActive(false);
    Ads_Manager* bare = object->addComponent<Ads_Manager>();
    object->setActive(true);
    EXPECT_TRUE(eng::Log::contains("remoteSetting is not set"));
    EXPECT_TRUE(eng::Log::contains("NoAdLoaded is not set"));
    bare->InitializeMaxlovin();
    advance(1);
    bare->ShowRewardedVideo([] {});
    bare->ShowInterstitial();
    EXPECT_EQ(logged("Reward AppLovin Will Display"), 1) << "rewarded adverts need no remote switch";
    EXPECT_EQ(logged("Inters AppLovin Show Call"), 0) << "without the switches the interstitial is off";
    closeAdvert();
    advance(0.5f);
}

TEST_F(AdsTest, AReturnToTheGameShowsAnAppOpenAdvertAtMostOnceInTenSeconds) {
    startNetworks();
    makeManager(appOpenOnReturn);

    engine->app().setAudioPaused(true);
    // Nothing has loaded yet, so this return only lifts the audio pause. Had it stamped the
    // interval, the return after loading could be refused for coming too soon.
    returnToGame();
    EXPECT_FALSE(engine->app().audioPaused()) << "a return always switches the audio pause off";
    EXPECT_EQ(Ads_Manager::TimeForAppOpenAds, Ads_Manager::UtcTime::min())
        << "before any app-open advert has loaded a return does not stamp the interval";

    manager->InitializeMaxlovin();
    advance(1);
    ASSERT_FALSE(Ads_Manager::firstOpen);
    ASSERT_EQ(logged("FirstOpen AppOpen Ad"), 1);
    EXPECT_FALSE(overlay().fullScreenShowing()) << "FirstAppOpen is off: the first advert is only kept";

    returnToGame();
    EXPECT_EQ(logged("Ready To Show AppOpen AppLovin"), 1);
    closeAdvert(); // closing it gives the focus back: a return within the interval
    advance(1);
    EXPECT_EQ(logged("AppOpen AppLovin Show Call"), 1);
    // One request came from the initialization and one from the dismissal.
    EXPECT_EQ(logged("Load AppOpen AppLovin"), 2) << "the dismissal asks for the next one";

    // 9 s after the showing is still inside the interval, and the 2 s that follow make 11 s, past
    // it. The refused return leaves the stamp alone; had it restarted the interval, only 2 s would
    // have passed and the last return would show nothing.
    engine->clock().advance(9s);
    returnToGame();
    EXPECT_EQ(logged("AppOpen AppLovin Show Call"), 1) << "10 s have not passed since the last one";
    engine->clock().advance(2s);
    returnToGame();
    EXPECT_EQ(logged("Ready To Show AppOpen AppLovin"), 2);
}

TEST_F(AdsTest, AReturnAfterOurOwnAdvertShowsNothingAndClearsTheLatch) {
    startNetworks();
    makeManager(appOpenOnReturn);
    manager->InitializeMaxlovin();
    advance(1);

    // A rewarded advert sets the latch when it shows and again when it is dismissed; the return
    // that its closing causes consumes every setting at once.
    manager->ShowRewardedVideo([] {});
    ASSERT_TRUE(overlay().fullScreenShowing());
    closeAdvert();
    // closeAdvert gives the focus back at once, while the dismissal reaches the main thread only
    // in these frames. The latch is therefore set again after the return that cleared it.
    advance(0.2f);
    EXPECT_EQ(logged("Rewarded ad dismissed"), 1);
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown) << "the dismissal arrives after the return";
    // This return only spends the latch left by the dismissal. The next one finds it clear and
    // shows the app-open advert.
    returnToGame();
    EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown);
    EXPECT_EQ(logged("AppOpen AppLovin Show Call"), 0);
    returnToGame();
    EXPECT_EQ(logged("Ready To Show AppOpen AppLovin"), 1) << "the latch was one-shot";
}

TEST_F(AdsTest, WithoutInGameAppOpenReturnsShowNothingYetStampTheInterval) {
    startNetworks();
    makeManager([](Ads_Manager& m, RemoteConfigurationSetting& remote) {
        appOpenOnReturn(m, remote);
        // Runs after appOpenOnReturn, which switches it on; every other condition for an advert
        // stays met.
        remote.InGameAppOpen = false;
    });
    manager->InitializeMaxlovin();
    advance(1);
    returnToGame();
    EXPECT_EQ(Ads_Manager::TimeForAppOpenAds, engine->clock().nowUtc());
    // With the first stamp at T, the return at T+5 s leaves it alone, and the one at T+11 s moves
    // it to T+11 s.
    engine->clock().advance(5s);
    returnToGame();
    EXPECT_EQ(Ads_Manager::TimeForAppOpenAds, engine->clock().nowUtc() - 5s) << "within the interval";
    engine->clock().advance(6s);
    returnToGame();
    EXPECT_EQ(Ads_Manager::TimeForAppOpenAds, engine->clock().nowUtc());
    EXPECT_EQ(logged("AppOpen AppLovin Show Call"), 0);

    // The last stamp now lies 30 s ahead of the clock. The elapsed time of -30 s is below the
    // interval, so the delay counts as not complete.
    engine->clock().advance(-30s);
    EXPECT_FALSE(manager->isDealayCompleteForAppOpenAds()) << "a clock set back fails the test";
}

TEST_F(AdsTest, TheNoticeStaysASecondAfterTheLastRequest) {
    startNetworks();
    makeManager();
    manager->EnableNoAdLoaded();
    EXPECT_TRUE(notice->activeSelf());
    // The second request comes at 0.6 s. 0.9 s later the first is 1.5 s old, yet the notice stays
    // because only the second counts; 0.15 s more make 1.05 s since that one, and it goes.
    run(0.6f);
    manager->EnableNoAdLoaded();
    run(0.9f);
    EXPECT_TRUE(notice->activeSelf()) << "the second request restarted the full second";
    run(0.15f);
    EXPECT_FALSE(notice->activeSelf());

    engine->time().setTimeScale(0);
    manager->EnableNoAdLoaded();
    run(2);
    EXPECT_TRUE(notice->activeSelf()) << "the second is game time";
    engine->time().setTimeScale(1);
}

TEST_F(AdsTest, AClosedInterstitialAsksBothAppOpenSlotsHalfASecondLaterEvenWhilePaused) {
    startNetworks();
    makeManager([](Ads_Manager&, RemoteConfigurationSetting& remote) {
        remote.AdmobIntertital = remote.AdInter = true;
        remote.AdAppopen = true;
        remote.doubleAppOpen = true;
        remote.thirdAppOpen = true;
    });
    manager->InitializeMaxlovin();
    advance(1);
    manager->ShowAdmobInterstitial();
    ASSERT_EQ(logged("Vrel >> Admob:iad:WillDisplay"), 1);
    // Stopped before the close, so the half second can only pass in unscaled time. 0.4 s of frames
    // are too few and 0.6 s are enough.
    engine->time().setTimeScale(0);
    closeAdvert();
    advance(0.4f);
    EXPECT_EQ(logged("Vrel >> Admob: Interstitial Ad closed."), 1);
    EXPECT_EQ(logged("Vrel >> Admob: AppOpen Ad:ShowCall"), 0);
    advance(0.2f);
    // ShowCall lines count requests to a slot, whether or not an advert then displays.
    EXPECT_EQ(logged("Vrel >> Admob: AppOpen Ad:ShowCall"), 1);
    EXPECT_EQ(logged("Vrel >> Admob: AppOpen Ad2:ShowCall"), 1);
    const std::vector<std::string> lines = gameLines();
    // Counts from the start of the log, so here the smaller index is the earlier line.
    const auto at = [&](const char* line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    EXPECT_LT(at("Vrel >> Admob: AppOpen Ad:ShowCall"), at("Vrel >> Admob: AppOpen Ad2:ShowCall"));
    EXPECT_EQ(engine->time().timeScale(), 0) << "the second network's close leaves the time scale";
    EXPECT_EQ(logged("AppOpen AppLovin Show Call"), 0);

    // With the second network switched off, the mediation network's app-open advert follows
    // instead, and neither slot is asked whatever their switches say.
    remote->DisableAdmobAds = true;
    // The counts below start again from zero, so they cover only the mediation interstitial and
    // not the first half of the test. Its app-open request needs the same half second, hence 0.6 s
    // again.
    eng::Log::clearCapture();
    manager->ShowInterstitial();
    ASSERT_EQ(logged("Inters AppLovin Will Display"), 1);
    closeAdvert();
    advance(0.6f);
    EXPECT_EQ(logged("AppOpen AppLovin Show Call"), 1);
    EXPECT_EQ(logged("Vrel >> Admob: AppOpen Ad:ShowCall") + logged("Vrel >> Admob: AppOpen Ad2:ShowCall"), 0);
}

TEST_F(AdsTest, SecondNetworkBannerPositionsAndSizesFollowTheScene) {
    struct Case {
        BannerPos position;
        svc::ads::AdPosition expected;
    };
    startNetworks();
    // Runs while the object is still inactive, so the scene's values are in place when the manager
    // comes alive and turns them into AdmobBannerPos and bannerSize.
    makeManager([](Ads_Manager& m, RemoteConfigurationSetting&) {
        m._AdmobBannerPos = BannerPos::TopRight;
        m._AdmobBannerSize = BannerSize::Adaptive;
    });
    EXPECT_EQ(manager->AdmobBannerPos, svc::ads::AdPosition::TopRight);
    ASSERT_TRUE(manager->bannerSize);
    EXPECT_TRUE(manager->bannerSize->fullWidth);
    // 1280 by 720 is the screen size that SetUp sets; the two must change together.
    EXPECT_EQ(manager->bannerSize->height, svc::ads::AdSize::fullWidthAnchoredAdaptive(1280, 720).height);
    // TopRight is missing because the scene value above has covered it. The cast 9 stands for a
    // raw number instead of a named position and ends at BottomRight. All cases run on one
    // manager, so each call replaces the position left by the one before.
    for (const Case& c : {Case{BannerPos::Top, svc::ads::AdPosition::Top},
                          Case{BannerPos::TopLeft, svc::ads::AdPosition::TopLeft},
                          Case{BannerPos::Bottom, svc::ads::AdPosition::Bottom},
                          Case{BannerPos::BottomLeft, svc::ads::AdPosition::BottomLeft},
                          Case{BannerPos::BottomRight, svc::ads::AdPosition::BottomRight},
                          Case{static_cast<BannerPos>(9), svc::ads::AdPosition::BottomRight}}) {
        manager->SetBannerPos(c.position);
        EXPECT_EQ(manager->AdmobBannerPos, c.expected) << static_cast<int>(c.position);
    }
}

} // namespace
