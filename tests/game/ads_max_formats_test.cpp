// The mediation network's formats through the ad manager, on the test-mode network.

#include <cmath>
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "engine/core/registration.h"
#include "tests/game/ads_fixture.h"

namespace {

using test::AdsTest;

// The connection is cut only around the moment the SDK answers. InitSuccess is still logged, but
// the formats behind it are not set up, and the connection's return does not make up for that.
// What is left is loading on demand, checked with the rewarded advert.
TEST_F(AdsTest, OfflineWhenTheSdkIsReadyNoFormatIsSetUpForTheRun) {
    startNetworks();
    makeManager([](Ads_Manager& m, RemoteConfigurationSetting& remote) {
        m.isShowBanner = true;
        remote.AdBanner = remote.AdMrec = remote.AdInter = true;
    });
    engine->app().setReachabilityOverride(eng::Reachability::NotReachable);
    manager->InitializeMaxlovin();
    advance(0.5f);
    EXPECT_EQ(logged("InitSuccess"), 1);
    engine->app().setReachabilityOverride(eng::Reachability::ViaCarrierData);
    advance(1);
    EXPECT_EQ(logged("Initialized Banner"), 0);
    EXPECT_EQ(logged("Initial MRec AppLovin"), 0);

    // The first call finds nothing loaded, so it shows the notice and asks for a load; the second,
    // one second later, finds the advert. Watching it pays nothing, because the handler that would
    // pass the reward on belongs to the skipped set-up.
    int paid = 0;
    manager->ShowRewardedVideo([&] { ++paid; });
    EXPECT_EQ(logged("Reward AppLovin Not Loaded"), 1);
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_EQ(logged("Load Reward AppLovin"), 1);
    advance(1);
    manager->ShowRewardedVideo([&] { ++paid; });
    EXPECT_EQ(logged("Reward AppLovin Will Display"), 1) << "a load on demand still shows";
    closeAdvert(); // watched to its end
    advance(0.5f);
    EXPECT_EQ(paid, 0) << "its reward event reaches no handler";
    EXPECT_EQ(logged("Rewarded ad received reward"), 0);

    svc::ScreenOverlay::Snapshot screen;
    overlay().read(screen);
    EXPECT_TRUE(screen.banners.empty());
}

TEST_F(AdsTest, FailedLoadsAreRetriedAfterADoublingDelayThatResetsOnSuccess) {
    // The interstitial unit fails seven times and loads on the eighth try; the rewarded one fails
    // twice and loads on the third. Seven failures are enough to reach the longest delay twice.
    startNetworks(R"({
      "max": {"anyAdUnit": true, "initLatency": 0.1, "default": {"latency": 0.1, "seconds": 1},
              "adUnits": {"inter": {"failFirst": 7, "failureCode": "NoFill"},
                          "rewarded": {"failFirst": 2, "failureCode": "NetworkTimeout"}}},
      "admob": {"anyAdUnit": true, "adapters": []}
    })");
    makeManager([](Ads_Manager&, RemoteConfigurationSetting& remote) { remote.AdInter = true; });

    // When each load was asked for and when each failure arrived, in game time.
    std::map<std::string, std::vector<double>> at;
    // The listener refers to local variables, so it has to be removed before the test ends.
    const int listener = eng::Log::addListener([&](const eng::LogLine& line) {
        for (const char* text :
             {"Load Inters AppLovin", "Interstitial failed to load with error code: NoFill",
              "Load Reward AppLovin", "Rewarded ad failed to load with error code: NetworkTimeout"})
            if (line.text == text) at[text].push_back(engine->time().timePrecise());
    });
    manager->InitializeMaxlovin();
    // The interstitial's delays add up to 2 + 4 + 8 + 16 + 32 + 64 + 64 = 190 s and its eight
    // loads take 0.1 s each, so 200 s leave room for the eighth to succeed.
    advance(200, 0.25f);
    eng::Log::removeListener(listener);

    // Load 0 is the first request, so failure i is answered by load i + 1: two failures and three
    // loads give two delays. The bound leaves out a failure with no load after it. Rounding to
    // whole seconds absorbs the part of a second by which a retry comes late. Both references stay
    // valid although the second lookup may insert, since a map does not move its elements.
    const auto delays = [&](const char* failure, const char* load) {
        std::vector<int> out;
        const auto& failures = at[failure];
        const auto& loads = at[load];
        for (std::size_t i = 0; i < failures.size() && i + 1 < loads.size(); ++i)
            out.push_back(static_cast<int>(std::lround(loads[i + 1] - failures[i])));
        return out;
    };
    EXPECT_EQ(delays("Interstitial failed to load with error code: NoFill", "Load Inters AppLovin"),
              (std::vector<int>{2, 4, 8, 16, 32, 64, 64}));
    EXPECT_EQ(delays("Rewarded ad failed to load with error code: NetworkTimeout", "Load Reward AppLovin"),
              (std::vector<int>{2, 4}));
    EXPECT_EQ(manager->interstitialRetryAttempt, 0) << "the eighth load succeeded";

    // The next failure after a success waits 2 s again: the load that a dismissal asks for fails
    // when the connection drops before it answers.
    manager->ShowInterstitial();
    closeAdvert();
    ASSERT_TRUE(services->waitIdle());
    // A frame of no length delivers the dismissal and starts the next load while game time stands
    // still. The load takes 0.1 s, so it is still unanswered when the connection is cut.
    frame(0);
    ASSERT_EQ(logged("Interstitial dismissed"), 1);
    engine->app().setReachabilityOverride(eng::Reachability::NotReachable);
    // Half a second is longer than the load's 0.1 s and shorter than the 2 s delay, so the failure
    // is in and the retry is still pending.
    advance(0.5f);
    EXPECT_EQ(manager->interstitialRetryAttempt, 1);
    EXPECT_TRUE(manager->isInvoking("LoadInterstitial"));
    engine->app().setReachabilityOverride(eng::Reachability::ViaLocalArea);
    // The first listener is gone by now, so the load asked for at the dismissal is not in the
    // list. The second listener adds the retry alone.
    const std::size_t loadsBefore = at["Load Inters AppLovin"].size();
    const int listener2 = eng::Log::addListener([&](const eng::LogLine& line) {
        if (line.text == "Load Inters AppLovin") at[line.text].push_back(engine->time().timePrecise());
    });
    // About 0.4 s of the delay have passed already, so 2 s cover the rest; a delay that had stayed
    // at 64 s would not end in this time.
    advance(2);
    eng::Log::removeListener(listener2);
    EXPECT_EQ(at["Load Inters AppLovin"].size(), loadsBefore + 1) << "retried within 2 s";
}

// Each banner has its own set of handlers, but both sets run for an event of either banner. That
// is why one load counts twice in the log and why the two flags rise and fall together.
TEST_F(AdsTest, BothBannersHearEachOthersEvents) {
    startNetworks(R"({
      "max": {"anyAdUnit": true, "initLatency": 0.1, "default": {"latency": 0.3},
              "adUnits": {"banner-2": {"latency": 1.0, "fill": false}}},
      "admob": {"anyAdUnit": true, "adapters": []}
    })");
    makeManagerWithBothBanners();
    manager->InitializeMaxlovin();
    // Banner 1 answers at 0.1 + 0.3 = 0.4 s and banner 2 at 0.1 + 1.0 = 1.1 s, so at 0.6 s just
    // one of them has loaded. The second added later takes the clock to 1.6 s, past the failure.
    advance(0.6f);
    EXPECT_EQ(logged("Banner ad loaded"), 2) << "banner 1's load ran both handler sets";
    EXPECT_TRUE(manager->isBannerShowing);
    EXPECT_TRUE(manager->isBanner2Showing) << "though banner 2 has not loaded";
    EXPECT_EQ(logged("Show Banner"), 1);
    EXPECT_EQ(logged("Show Banner2"), 1);

    advance(1);
    EXPECT_EQ(logged("Banner ad failed to load with error code: NoFill"), 2);
    EXPECT_FALSE(manager->isBannerShowing) << "banner 2's failure cleared banner 1's flag too";
    EXPECT_FALSE(manager->isBanner2Showing);
    manager->ResetBanner2Pos(svc::ads::MaxBannerPosition::BottomCenter);
    EXPECT_EQ(logged("Show Banner2 on New Position"), 0);
}

// The adaptive banner is made full width at the top centre, whatever the editor's place; the plain
// one at that place, 300 dp wide.
TEST_F(AdsTest, TheFirstBannerMovesUnlessItIsAdaptive) {
    for (bool adaptive : {false, true}) {
        SCOPED_TRACE(adaptive);
        // Each pass needs a run of its own: the log counts below are compared with 0 and 1 as if
        // nothing had happened before.
        startRun();
        makeManager([&](Ads_Manager& m, RemoteConfigurationSetting& remote) {
            m._BannerPosition = svc::ads::MaxBannerPosition::BottomLeft;
            remote.AdBanner = true;
            remote.AdBannerAdaptive = adaptive;
            remote.AdBanner2 = true; // the scene wants one banner: the switch alone makes no second
        });
        manager->InitializeMaxlovin();
        advance(1);
        EXPECT_EQ(logged("Initialized Banner2"), 0);
        engine->app().setReachabilityOverride(eng::Reachability::NotReachable);
        manager->ShowSmallBanner();
        EXPECT_EQ(logged("Show Banner"), 0) << "offline the banner is not shown";
        engine->app().setReachabilityOverride(eng::Reachability::ViaLocalArea);
        manager->ShowSmallBanner();
        svc::ScreenOverlay::Snapshot made;
        overlay().read(made);
        ASSERT_EQ(made.banners.size(), 1u);
        EXPECT_EQ(made.banners[0].second.fullWidth, adaptive);
        EXPECT_EQ(made.banners[0].second.anchor,
                  adaptive ? svc::ScreenAnchor::TopCenter : svc::ScreenAnchor::BottomLeft);
        // With the banner hidden and the connection cut before the move, a banner on the screen
        // afterwards can come only from the move itself. The plain one does come back, at its new
        // place; the adaptive one ignores the call.
        manager->HideSmallBanner();
        engine->app().setReachabilityOverride(eng::Reachability::NotReachable);
        manager->ResetBannerPos(svc::ads::MaxBannerPosition::BottomCenter);
        svc::ScreenOverlay::Snapshot screen;
        overlay().read(screen);
        if (adaptive) {
            EXPECT_EQ(logged("Show Banner on New Position"), 0);
            EXPECT_TRUE(screen.banners.empty()) << "hidden, and left where it is";
        } else {
            EXPECT_EQ(logged("Show Banner on New Position"), 1) << "moving needs no connection";
            ASSERT_EQ(screen.banners.size(), 1u);
            EXPECT_EQ(screen.banners[0].second.anchor, svc::ScreenAnchor::BottomCenter);
            EXPECT_EQ(screen.banners[0].second.widthDp, 300);
        }
        engine->app().setReachabilityOverride(eng::Reachability::ViaLocalArea);
    }
}

TEST_F(AdsTest, TheMediumRectangleShowsAtItsPlaceOnceLoadedAndHides) {
    startNetworks();
    makeManager([](Ads_Manager& m, RemoteConfigurationSetting& remote) {
        m._MRecPosition = svc::ads::MaxAdViewPosition::Centered;
        remote.AdMrec = true;
    });
    // A request made before the load is dropped, not kept: after the load the screen is still
    // empty, and it takes a second call to show the rectangle.
    manager->ShowMediumBanner();
    EXPECT_EQ(logged("Show MRec AppLovin"), 0) << "not loaded yet";
    manager->InitializeMaxlovin();
    advance(1);
    EXPECT_EQ(logged("MRec ad loaded"), 1);
    svc::ScreenOverlay::Snapshot screen;
    overlay().read(screen);
    EXPECT_TRUE(screen.banners.empty()) << "loading does not show it";
    manager->ShowMediumBanner();
    overlay().read(screen);
    ASSERT_EQ(screen.banners.size(), 1u);
    EXPECT_EQ(screen.banners[0].second.anchor, svc::ScreenAnchor::Centered);
    manager->HideMediumBanner();
    overlay().read(screen);
    EXPECT_TRUE(screen.banners.empty());
}

TEST_F(AdsTest, ARewardedAdvertPaysThroughTheStoredCallbackOnlyWhenGranted) {
    startNetworks();
    makeManager();
    manager->InitializeMaxlovin();
    advance(1);

    int paid = 0;
    manager->ShowRewardedVideo([&] { ++paid; });
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
    ASSERT_TRUE(overlay().fullScreenShowing());
    // Half a second of play is short of the advert's end, so closing here counts as a skip: the
    // dismissal arrives, the reward does not.
    overlay().update(0.5f);
    ASSERT_TRUE(overlay().closeFullScreen()) << "skipped before its end";
    advance(0.5f);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(logged("Rewarded ad dismissed"), 1);
    EXPECT_EQ(logged("Load Reward AppLovin"), 2) << "the dismissal asked for the next one";

    advance(0.5f);
    manager->ShowRewardedVideo([&] { ++paid; });
    // Stopping game time first gives the later check its meaning: the scale can be back at 1 only
    // if the advert's end set it.
    engine->time().setTimeScale(0);
    closeAdvert(); // watched to its end
    advance(0.2f);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(engine->time().timeScale(), 1);
    EXPECT_TRUE(Ads_Manager::NotifyReward) << "the callback stays until the next show replaces it";

    // Offline, a caller that did not test first gets the notice, and no advert is asked for.
    advance(1.5f);
    // The notice has to be down before the call, or finding it up afterwards would prove nothing.
    ASSERT_FALSE(notice->activeSelf());
    engine->app().setReachabilityOverride(eng::Reachability::NotReachable);
    manager->ShowRewardedVideo([&] { ++paid; });
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_EQ(logged("Reward AppLovin Show Call"), 2);
}

// A screen that asks for a reward, for the stored callback that outlives it.
struct RewardCounter : eng::Component {
    SN_COMPONENT(RewardCounter)
    static inline int calls = 0;
    // The count is static, so it can be read after the component itself has been destroyed.
    void Pay() { ++calls; }
};
SN_REGISTER_COMPONENT(RewardCounter, eng::Component) {}

TEST_F(AdsTest, AStoredRewardOfAScreenThatHasGoneIsNotCalled) {
    RewardCounter* screen = add<RewardCounter>("Shop");
    // The delegate is bound to the component and one of its methods, and here it outlives the
    // component. Called while the screen exists it adds one; called after the destruction it does
    // nothing, so the count stays at 1.
    const Ads_Manager::RewardUserDelegate reward = Ads_Manager::MakeReward(screen, &RewardCounter::Pay);
    reward();
    EXPECT_EQ(RewardCounter::calls, 1);
    engine->world().destroy(screen->gameObject());
    frame();
    reward();
    EXPECT_EQ(RewardCounter::calls, 1);
}

TEST_F(AdsTest, ADismissedInterstitialResumesTheGameAndLoadsTheNext) {
    startNetworks();
    // An app-open advert has loaded, so the return that the close causes consumes the latch.
    makeManager([](Ads_Manager&, RemoteConfigurationSetting& remote) { remote.AdInter = remote.AdAppopen = true; });
    manager->InitializeMaxlovin();
    advance(1);
    ASSERT_FALSE(Ads_Manager::firstOpen);
    manager->ShowInterstitial();
    EXPECT_EQ(logged("Inters AppLovin Will Display"), 1);
    engine->time().setTimeScale(0);
    closeAdvert();
    advance(0.2f);
    EXPECT_EQ(logged("Interstitial dismissed"), 1);
    EXPECT_EQ(engine->time().timeScale(), 1);
    EXPECT_EQ(logged("Load Inters AppLovin"), 2);
    // The return clears the latch and the dismissal then sets it. The opposite order would leave
    // it false, so this check also fixes the order of the two events.
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown) << "the dismissal arrives after the return it causes";

    // The rewarded interstitial pays on dismissal.
    advance(1);
    // interReward marks the interstitial on the screen as one that pays. Its dismissal calls the
    // stored reward and clears the mark again.
    int paid = 0;
    manager->ShowInterstitial([&] { ++paid; });
    EXPECT_TRUE(Ads_Manager::interReward);
    closeAdvert();
    advance(0.2f);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(logged("Give Reward On Inter Dismissed"), 1);
    EXPECT_FALSE(Ads_Manager::interReward);
}

TEST_F(AdsTest, AnInterstitialThatFailsToShowIsReplacedAtOnce) {
    // Loading succeeds for this unit; the error comes at the moment of showing. The set-up asks
    // for the first load and the failed show for the second, hence the two expected below.
    startNetworks(R"({"max": {"initLatency": 0.1, "default": {"latency": 0.3},
                             "adUnits": {"inter": {"displayFailureCode": "AdDisplayFailed"}}},
                     "admob": {"adapters": []}})");
    makeManager([](Ads_Manager&, RemoteConfigurationSetting& remote) { remote.AdInter = true; });
    manager->InitializeMaxlovin();
    advance(1);
    manager->ShowInterstitial();
    advance(0.1f);
    EXPECT_EQ(logged("Interstitial failed to display with error code: AdDisplayFailed"), 1);
    EXPECT_EQ(logged("Load Inters AppLovin"), 2) << "the next is asked for without waiting for a show";
}

// A click takes the player out to the advertiser: the return it causes must bring no app-open
// advert, so every format's click sets the latch that the next return clears.
TEST_F(AdsTest, AClickOnAnyAdvertKeepsTheReturnItCausesFreeOfAnAppOpenAdvert) {
    startNetworks();
    makeManager([](Ads_Manager& m, RemoteConfigurationSetting& remote) {
        m.isShowBanner = true;
        remote.AdBanner = remote.AdMrec = remote.AdInter = remote.AdmobIntertital = true;
        remote.AdAppopen = remote.InGameAppOpen = true;
    });
    manager->InitializeMaxlovin();
    advance(1);
    // The rectangle is listed among the banners too, so two cases share this. A failed ASSERT
    // leaves just the lambda: nothing is clicked, and the case then fails on the latch, which is
    // still false.
    const auto clickTheOnlyBanner = [&] {
        svc::ScreenOverlay::Snapshot screen;
        overlay().read(screen);
        ASSERT_EQ(screen.banners.size(), 1u);
        overlay().clickBanner(screen.banners[0].first);
    };
    // How to bring one format onto the screen and how to click it; the loop treats them all alike.
    struct Case {
        const char* advert;
        std::function<void()> show;
        std::function<void()> click;
    };
    // The order matters: the banner is on the screen from the set-up on and needs no call, and the
    // next case hides it for the rest of the test.
    const Case cases[] = {
        {"banner", [] {}, clickTheOnlyBanner},
        {"medium rectangle",
         [&] {
             // With the small banner still up there would be two entries on the overlay, and
             // clickTheOnlyBanner accepts just one.
             manager->HideSmallBanner();
             manager->ShowMediumBanner();
         },
         clickTheOnlyBanner},
        {"interstitial", [&] { manager->ShowInterstitial(); }, [&] { overlay().clickFullScreen(); }},
        {"rewarded", [&] { manager->ShowRewardedVideo([] {}); }, [&] { overlay().clickFullScreen(); }},
        {"second network's interstitial", [&] { manager->ShowAdmobInterstitial(); },
         [&] { overlay().clickFullScreen(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.advert);
        c.show();
        advance(0.1f);
        Ads_Manager::OppenApp_Not_Shown = false; // whatever showing it did
        c.click();
        advance(0.1f);
        EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
        if (overlay().fullScreenShowing()) closeAdvert();
        advance(1); // the next full-screen advert loads
        manager->HideMediumBanner();
    }
}

TEST_F(AdsTest, TheFirstAppOpenAdvertShowsAtOnceOnlyWithFirstAppOpen) {
    for (bool first : {false, true}) {
        SCOPED_TRACE(first);
        startRun();
        makeManager([&](Ads_Manager&, RemoteConfigurationSetting& remote) {
            remote.AdAppopen = true;
            remote.FirstAppOpen = first;
        });
        manager->InitializeMaxlovin();
        advance(1);
        // This is logged in both passes, so the line alone does not tell whether the advert was
        // shown; the overlay does.
        EXPECT_EQ(logged("FirstOpen AppOpen Ad"), 1);
        EXPECT_EQ(overlay().fullScreenShowing(), first);
        if (first) {
            closeAdvert();
            advance(1); // the dismissal loads the next, which shows nothing by itself
            EXPECT_EQ(logged("Load AppOpen AppLovin"), 2);
            EXPECT_FALSE(overlay().fullScreenShowing());
        }
    }
}

} // namespace
