/*
 * Runs the simulated MAX SDK on JSON profiles that set latency, fill, revenue and failures for
 * each ad unit. A test makes a request, moves simulated time on, and the SDK answers on its own
 * thread through events that the fixture turns into strings. Taking the strings empties the list,
 * so an expectation covers what was raised since the last one, in order. Adverts on show live in
 * the screen overlay, where the tests click, close and measure them. The last test feeds the
 * profile parser input it must refuse.
 */
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "services/ads/simulated_max_sdk.h"
#include "tests/services/ads_test_support.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace svc::ads;
using svc::ScreenOverlay;

// A unit's entry overrides only the fields it names and takes the others from the default: "flaky"
// gives no latency, yet its answers come after 0.5 s. The times and amounts in the tests below
// follow from these numbers, so a change here changes them too.
const char* kProfile = R"({
  "max": {
    "anyAdUnit": true,
    "initLatency": 0.2,
    "default": {"latency": 0.5, "revenue": 0.002, "network": "TestNet", "seconds": 3},
    "adUnits": {
      "flaky": {"failFirst": 2, "failureCode": "NetworkTimeout"},
      "empty": {"fill": false},
      "broken": {"displayFailureCode": "AdDisplayFailed"}
    }
  }
})";

class MaxSdkTest : public test::EngineTest {
protected:
    void SetUp() override {
        // The base fixture comes first because it provides the engine. The overlay and the log
        // must exist before start(), which hands the overlay to the SDK and adds handlers that
        // write to the log.
        test::EngineTest::SetUp();
        overlay = std::make_unique<ScreenOverlay>(&engine->app());
        log = std::make_unique<test::EventLog>(*engine);
        start(kProfile);
    }
    // The SDK on `profile`, every event of it noted.
    void start(const char* profile) {
        // The old SDK is destroyed before the new one is built. With a plain assignment the new
        // one would be constructed first, and for a moment both would be using the same overlay.
        sdk.reset();
        sdk = std::make_unique<SimulatedMaxSdk>(test::profileFrom(profile).max, *overlay, &engine->app());
        // The four formats have event groups of one type, so one loop can attach the same handlers
        // to each. The format's name starts every string, which tells apart events of the same
        // unit id.
        for (auto [name, events] : {std::pair{"banner", &sdk->banner},
                                    {"mrec", &sdk->mrec},
                                    {"inter", &sdk->interstitial},
                                    {"rewarded", &sdk->rewarded}}) {
            // The handlers need a std::string of their own: they run after the loop has ended, and
            // the joins below would not compile with two character pointers.
            std::string n = name;
            events->onAdLoadedEvent +=
                [this, n](const std::string& id, const MaxAdInfo&) { log->raised(n + " loaded " + id); };
            events->onAdLoadFailedEvent += [this, n](const std::string& id, const MaxErrorInfo& e) {
                log->raised(n + " failed " + id + " " + std::string(maxErrorCodeName(e.code)));
            };
            events->onAdDisplayedEvent +=
                [this, n](const std::string& id, const MaxAdInfo&) { log->raised(n + " displayed " + id); };
            events->onAdDisplayFailedEvent +=
                [this, n](const std::string& id, const MaxErrorInfo& e, const MaxAdInfo&) {
                    log->raised(n + " display failed " + id + " " + std::string(maxErrorCodeName(e.code)));
                };
            events->onAdHiddenEvent +=
                [this, n](const std::string& id, const MaxAdInfo&) { log->raised(n + " hidden " + id); };
            events->onAdClickedEvent +=
                [this, n](const std::string& id, const MaxAdInfo&) { log->raised(n + " clicked " + id); };
            events->onAdRevenuePaidEvent += [this, n](const std::string& id, const MaxAdInfo& info) {
                // std::to_string writes six decimals, so 0.002 becomes "0.002000" and its first
                // five characters are "0.002".
                log->raised(n + " paid " + id + " " + info.adFormat + " " + info.networkName + " " +
                            std::to_string(info.revenue).substr(0, 5));
            };
            events->onAdReceivedRewardEvent +=
                [this, n](const std::string& id, const MaxReward& r, const MaxAdInfo&) {
                    log->raised(n + " reward " + id + " " + r.label);
                };
        }
    }
    void TearDown() override {
        // The SDK goes first, while the engine, the overlay and the log still exist. Left to the
        // members' own destruction, the log would go before the SDK, whose handlers write to it.
        sdk.reset();
        test::EngineTest::TearDown();
    }
    void advance(double seconds) { test::advance(*engine, sdk->thread(), seconds); }
    void frames(double seconds) { test::advanceFrames(*engine, sdk->thread(), seconds); }
    // The exchange leaves an empty list behind. Tests also call this without using the result, to
    // discard the loaded event before the part they check.
    std::vector<std::string> take() { return std::exchange(log->events, {}); }

    std::unique_ptr<ScreenOverlay> overlay;
    std::unique_ptr<SimulatedMaxSdk> sdk;
    std::unique_ptr<test::EventLog> log;
};

using Events = std::vector<std::string>;

TEST_F(MaxSdkTest, InitialisationCompletesAfterItsLatencyOnTheSdkThread) {
    // The handler is added before initializeSdk, so the event cannot be missed. The latency is 0.2
    // s: the first step of 0.1 s must leave the SDK uninitialised, the second completes it.
    sdk->onSdkInitializedEvent += [&](const MaxSdkConfiguration&) { log->raised("initialised"); };
    sdk->setHasUserConsent(true);
    sdk->setSdkKey("secret-key");
    sdk->initializeSdk();
    advance(0.1);
    EXPECT_FALSE(sdk->isInitialized());
    advance(0.1);
    EXPECT_TRUE(sdk->isInitialized());
    EXPECT_EQ(take(), Events{"initialised"});
    EXPECT_TRUE(log->allOffMainThread());
    EXPECT_TRUE(sdk->hasUserConsent());
    EXPECT_FALSE(eng::Log::contains("secret-key"));
}

TEST_F(MaxSdkTest, LoadsAnswerAsTheProfileSays) {
    // "flaky" fails its first two loads. The request at 0 s is answered at 0.5 s with the first
    // failure, the next with the second, and the third loads. Had the duplicate request been
    // accepted, it would have used up one of the failures and added a string.
    sdk->loadInterstitial("flaky");
    sdk->loadInterstitial("flaky"); // a second request while one loads is ignored
    advance(0.4);
    EXPECT_TRUE(take().empty());
    advance(0.1);
    EXPECT_EQ(take(), Events{"inter failed flaky NetworkTimeout"});
    sdk->loadInterstitial("flaky");
    advance(0.5);
    sdk->loadInterstitial("flaky");
    advance(0.5);
    EXPECT_EQ(take(), (Events{"inter failed flaky NetworkTimeout", "inter loaded flaky"}));
    EXPECT_TRUE(sdk->isInterstitialReady("flaky"));
    EXPECT_FALSE(sdk->isRewardedAdReady("flaky")) << "readiness is per format";

    // The profile gives this unit no failure code, so NoFill is what a unit without fill answers
    // by default.
    sdk->loadRewardedAd("empty");
    advance(0.5);
    EXPECT_EQ(take(), Events{"rewarded failed empty NoFill"});

    // The profile serves any unit, so "other" would load if there were a connection; the override
    // alone makes it fail.
    engine->app().setReachabilityOverride(eng::Reachability::NotReachable);
    sdk->loadRewardedAd("other");
    advance(0.5);
    EXPECT_EQ(take(), Events{"rewarded failed other NoNetwork"});
    EXPECT_TRUE(log->allOffMainThread());
}

// As a real account: a unit it does not have, or no identifier at all, is an invalid request
// every time, and nothing shows for it.
TEST_F(MaxSdkTest, UnitsTheProfileDoesNotServeFailEveryLoadAsInvalid) {
    // This profile leaves out anyAdUnit, so only the units it lists are served. An empty entry is
    // enough to list a unit, which then takes the default's values.
    start(R"({"max": {"default": {"latency": 0.5}, "adUnits": {"listed": {}}}})");
    sdk->loadInterstitial("listed");
    sdk->loadInterstitial("unlisted");
    sdk->loadRewardedAd("");
    sdk->createBanner("unlisted-banner", MaxBannerPosition::BottomCenter);
    sdk->showBanner("unlisted-banner");
    advance(0.5);
    // The rewarded string has two spaces in a row because the empty identifier stands between
    // them.
    EXPECT_EQ(take(),
              (Events{"inter loaded listed", "inter failed unlisted InvalidAdUnitId",
                      "rewarded failed  InvalidAdUnitId", "banner failed unlisted-banner InvalidAdUnitId"}));
    sdk->loadInterstitial("unlisted");
    advance(0.5);
    EXPECT_EQ(take(), Events{"inter failed unlisted InvalidAdUnitId"}) << "not only the first load";
    // showBanner was called for the unlisted unit before its load failed, so this checks that the
    // early call put nothing on the screen.
    ScreenOverlay::Snapshot s;
    overlay->read(s);
    EXPECT_TRUE(s.banners.empty());

    start(R"({"max": {"anyAdUnit": true, "default": {"latency": 0.5}}})");
    sdk->loadInterstitial("unlisted");
    sdk->loadInterstitial("");
    advance(0.5);
    EXPECT_EQ(take(), (Events{"inter loaded unlisted", "inter failed  InvalidAdUnitId"}))
        << "a profile may serve any unit, but never an empty identifier";
}

// A unit is of one format: a request for another still gets its answer, a failure, so that the
// asker's own retry can start.
TEST_F(MaxSdkTest, ALoadForAUnitOfAnotherFormatFails) {
    // The profile says nothing of this unit's format, so the first request settles it as an
    // interstitial. The later rewarded and banner requests fail, and the interstitial that loaded
    // stays ready.
    sdk->loadInterstitial("shared");
    sdk->loadRewardedAd("shared");
    sdk->createBanner("shared", MaxBannerPosition::BottomCenter);
    sdk->showBanner("shared");
    advance(0.5);
    EXPECT_EQ(take(), (Events{"inter loaded shared", "rewarded failed shared InvalidAdUnitId",
                              "banner failed shared InvalidAdUnitId"}));
    EXPECT_TRUE(sdk->isInterstitialReady("shared"));
    EXPECT_FALSE(sdk->isRewardedAdReady("shared"));
    ScreenOverlay::Snapshot s;
    overlay->read(s);
    EXPECT_TRUE(s.banners.empty()) << "no banner for an interstitial unit";
}

// The network looks after its banners itself: a failed load is tried again after a delay that
// doubles, a shown advert is replaced every refresh interval (a new impression, paid), a hidden
// one is left alone.
TEST_F(MaxSdkTest, ABannerIsRetriedAndRefreshedByTheNetwork) {
    start(R"({"max": {"default": {"latency": 0.5, "revenue": 0.002, "network": "TestNet"},
                      "adUnits": {"b": {"failFirst": 2, "retrySeconds": 2, "refreshSeconds": 30}}}})");
    sdk->createBanner("b", MaxBannerPosition::BottomCenter);
    sdk->showBanner("b");
    // With a latency of 0.5 s the first failure comes at 0.5 s. The retry starts 2 s later, at 2.5
    // s, and fails at 3 s; the next waits 4 s, starts at 7 s and loads at 7.5 s. The steps below
    // end at 1, 4, 7 and 8.5 s, so each holds one answer at most.
    frames(1);
    EXPECT_EQ(take(), Events{"banner failed b NoFill"});
    frames(3); // tried again 2 s after the failure
    EXPECT_EQ(take(), Events{"banner failed b NoFill"});
    frames(3); // then 4 s after it
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(test::oneBannerShown(*overlay));
    frames(1.5);
    // A banner already asked to show is paid for as soon as it loads, and it raises no displayed
    // event.
    EXPECT_EQ(take(), (Events{"banner loaded b", "banner paid b BANNER TestNet 0.002"}));
    EXPECT_TRUE(test::oneBannerShown(*overlay));

    // The advert came at 7.5 s, so its refresh is due at 37.5 s and answered at 38 s. This step
    // ends at 37.5 s, the next at 39 s.
    frames(29);
    EXPECT_TRUE(take().empty());
    frames(1.5);
    EXPECT_EQ(take(), (Events{"banner loaded b", "banner paid b BANNER TestNet 0.002"})) << "refreshed";

    sdk->hideBanner("b");
    advance(90);
    EXPECT_TRUE(take().empty()) << "a hidden banner is not refreshed";
    sdk->showBanner("b");
    engine->app().setReachabilityOverride(eng::Reachability::NotReachable);
    // One failure fits an interval counted from showBanner: the request goes out after 30 s and is
    // answered after 30.5 s. The first retry, 2 s later, falls outside this step.
    frames(31);
    EXPECT_EQ(take(), Events{"banner failed b NoNetwork"});
    EXPECT_TRUE(test::oneBannerShown(*overlay)) << "a failed refresh leaves the advert there";
    sdk->destroyBanner("b");
    advance(600);
    EXPECT_TRUE(take().empty()) << "a destroyed banner is not loaded again";
}

TEST_F(MaxSdkTest, ARewardedAdvertPaysOnlyWhenWatchedToTheEnd) {
    // The advert lasts 3 s. The first pass closes it after 1 s and gets no reward, the second
    // after the full 3 s and gets one. Both are paid, as the impression counts from the display.
    // The second pass must load again because showing used the first advert up.
    for (bool watch : {false, true}) {
        sdk->loadRewardedAd("r");
        advance(0.5);
        take();
        sdk->showRewardedAd("r");
        EXPECT_TRUE(overlay->fullScreenShowing());
        EXPECT_TRUE(engine->app().audioPaused()) << "the game's audio pauses under a full-screen advert";
        EXPECT_FALSE(sdk->isRewardedAdReady("r")) << "an advert shows once";
        // The overlay has a clock of its own: this moves the advert on, while advance() moves the
        // SDK's time.
        overlay->update(watch ? 3.0f : 1.0f);
        EXPECT_TRUE(overlay->closeFullScreen()) << "a rewarded advert can be skipped";
        // No time passes here; the step lets the SDK thread deliver the events raised by showing
        // and closing, and the audio resume.
        advance(0);
        EXPECT_FALSE(engine->app().audioPaused());
        if (watch)
            EXPECT_EQ(take(), (Events{"rewarded displayed r", "rewarded paid r REWARDED TestNet 0.002",
                                      "rewarded reward r coins", "rewarded hidden r"}));
        else
            EXPECT_EQ(take(), (Events{"rewarded displayed r", "rewarded paid r REWARDED TestNet 0.002",
                                      "rewarded hidden r"}));
    }
}

TEST_F(MaxSdkTest, AnInterstitialClosesOnlyAfterItsCountdown) {
    sdk->loadInterstitial("i");
    advance(0.5);
    take();
    sdk->showInterstitial("i");
    // The countdown is 3 s, so at 2.9 s closing is refused, and the further 0.2 s takes it past
    // the end.
    overlay->update(2.9f);
    EXPECT_FALSE(overlay->closable());
    EXPECT_FALSE(overlay->closeFullScreen());
    overlay->clickFullScreen();
    // The second show fails with an event of its own, between the click and the close, and leaves
    // the advert on screen alone.
    sdk->showInterstitial("i"); // not loaded again yet
    overlay->update(0.2f);
    EXPECT_TRUE(overlay->closeFullScreen());
    advance(0);
    EXPECT_EQ(take(), (Events{"inter displayed i", "inter paid i INTER TestNet 0.002", "inter clicked i",
                              "inter display failed i FullscreenAdNotReady", "inter hidden i"}));
}

TEST_F(MaxSdkTest, ADisplayFailureFromTheProfileShowsNothing) {
    sdk->loadInterstitial("broken");
    advance(0.5);
    take();
    // The unit loads normally and fails only when shown. No displayed, paid or hidden event may
    // follow, and the audio must not stay paused for an advert that never appeared.
    sdk->showInterstitial("broken");
    advance(0);
    EXPECT_FALSE(overlay->fullScreenShowing());
    EXPECT_EQ(take(), Events{"inter display failed broken AdDisplayFailed"});
    EXPECT_FALSE(engine->app().audioPaused());
}

TEST_F(MaxSdkTest, BannersStandWhereAndAsLargeAsAsked) {
    const int w = 1280, h = 720; // 2 pixels per dp
    sdk->createBanner("b1", MaxBannerPosition::BottomRight);
    sdk->setBannerExtraParameter("b1", "adaptive_banner", "false");
    sdk->setBannerWidth("b1", 300);
    sdk->createBanner("b2", MaxBannerPosition::TopCenter);
    sdk->setBannerExtraParameter("b2", "adaptive_banner", "true");
    sdk->setBannerBackgroundColor("b2", MaxColor{0, 0, 0, 1});
    sdk->createMRec("m", MaxAdViewPosition::BottomLeft);
    advance(0.5);
    // Creating a banner loads it at once, in the order of creation. Payment waits for the show, so
    // no paid event is here yet.
    EXPECT_EQ(take(), (Events{"banner loaded b1", "banner loaded b2", "mrec loaded m"}));
    ScreenOverlay::Snapshot s;
    overlay->read(s);
    EXPECT_TRUE(s.banners.empty()) << "created banners stay hidden until shown";

    sdk->showBanner("b1");
    sdk->showBanner("b2");
    sdk->showMRec("m");
    sdk->showBanner("b1"); // showing again is no new impression
    overlay->read(s);
    ASSERT_EQ(s.banners.size(), 3u);
    struct Expect {
        float x, y, w, h;
    };
    // Pixels, with y counted from the bottom. b1 is 300 dp wide, so 600 pixels, and starts at 1280
    // - 600 = 680. The adaptive b2 fills the width, and its 100 pixels at the top start at 720 -
    // 100 = 620. The MREC is 300 by 250 dp, so 600 by 500.
    const Expect expected[] = {{680, 0, 600, 100}, {0, 620, 1280, 100}, {0, 0, 600, 500}};
    for (int i = 0; i < 3; ++i) {
        svc::PixelRect r = ScreenOverlay::bannerRect(s.banners[i].second, w, h);
        EXPECT_FLOAT_EQ(r.x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(r.y, expected[i].y) << i;
        EXPECT_FLOAT_EQ(r.width, expected[i].w) << i;
        EXPECT_FLOAT_EQ(r.height, expected[i].h) << i;
    }
    sdk->updateBannerPosition("b1", MaxBannerPosition::TopLeft);
    overlay->read(s);
    EXPECT_FLOAT_EQ(ScreenOverlay::bannerRect(s.banners[0].second, w, h).y, 620);
    // The first half of each pair is the handle that clickBanner takes; entry 2 is the MREC, shown
    // last. Its click is still reported below although it is hidden before the events are
    // delivered.
    overlay->clickBanner(s.banners[2].first);
    sdk->hideMRec("m");
    overlay->read(s);
    EXPECT_EQ(s.banners.size(), 2u);
    advance(0);
    EXPECT_EQ(take(), (Events{"banner paid b1 BANNER TestNet 0.002", "banner paid b2 BANNER TestNet 0.002",
                              "mrec paid m MREC TestNet 0.002", "mrec clicked m"}));
    sdk->destroyBanner("b1");
    overlay->read(s);
    EXPECT_EQ(s.banners.size(), 1u);
}

TEST_F(MaxSdkTest, BadProfilesAreRefusedWithTheReason) {
    // One character over the limit, the shortest text that must be refused.
    const std::string longName(kMaxAdProfileText + 1, 'n');
    struct Case {
        std::string json;
        const char* reason;
    };
    // Each case pairs a profile with a fragment of the expected reason. The large numbers sit just
    // outside a range: 4294967297 would wrap to 1 in 32 bits, and 18446744073709551615 to -1.
    // Error codes are spelt per network, so NO_FILL is refused under "max" and NoFill under
    // "admob". The last profile is valid JSON followed by spaces, so only its size can be the
    // reason.
    const Case cases[] = {
        {"{", "not JSON"},
        {R"({"max": {"default": {"fill": "yes"}}})", "max.default.fill should be true or false"},
        {R"({"max": {"adUnits": {"u": {"failureCode": "NO_FILL"}}}})", "not an error code of this network"},
        {R"({"admob": {"adUnits": {"u": {"failureCode": "NoFill"}}}})", "not an error code of this network"},
        {R"({"max": {"default": {"latency": -1}}})", "seconds from 0 to 600"},
        {R"({"max": {"deafult": {}}})", "max.deafult is not a field"},
        {R"({"third": {}})", "third is not a network"},
        // Whole numbers are read in full, never wrapped into range.
        {R"({"max": {"default": {"failFirst": 4294967297}}})", "failFirst should be a whole number from 0"},
        {R"({"max": {"default": {"rewardAmount": 2147483648}}})", "rewardAmount should be a whole number"},
        {R"({"max": {"default": {"rewardAmount": -2147483649}}})", "rewardAmount should be a whole number"},
        {R"({"max": {"default": {"rewardAmount": 18446744073709551615}}})", "rewardAmount should be a whole"},
        {R"({"max": {"default": {"retrySeconds": 0}}})", "retrySeconds should be seconds from 0.1"},
        {R"({"max": {"anyAdUnit": 1}})", "max.anyAdUnit should be true or false"},
        // Its texts go into every advert event: a profile and each text are bounded.
        {R"({"max": {"default": {"network": ")" + longName + R"("}}})",
         "network is longer than 200 characters"},
        {R"({"max": {}})" + std::string(kMaxAdProfileBytes, ' '), "larger than 64 KiB"},
    };
    // The ends of a whole number's range are whole numbers.
    auto edges = parseAdProfile(R"({"max": {"default": {"rewardAmount": 2147483647},
                                            "adUnits": {"u": {"rewardAmount": -2147483648}}}})");
    ASSERT_TRUE(std::holds_alternative<AdProfile>(edges));
    EXPECT_EQ(std::get<AdProfile>(edges).max.defaults.rewardAmount, 2147483647);
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, so the
    // negated literal would have a wider type.
    EXPECT_EQ(std::get<AdProfile>(edges).max.unit("u").rewardAmount, -2147483647 - 1);
    for (const Case& c : cases) {
        auto parsed = parseAdProfile(c.json);
        // The text is cut for the message because the last case is larger than 64 KiB.
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.json.substr(0, 80);
        EXPECT_NE(std::get<std::string>(parsed).find(c.reason), std::string::npos)
            << std::get<std::string>(parsed);
    }
    SimulatedMaxSdk none(AdProfile::noFill().max, *overlay, &engine->app());
    // The fixture's advance() drives only its own SDK, so this one's time is set by hand. The
    // handler runs on that SDK's thread, hence the atomic counter, and waitIdle lets it finish
    // before the count is read.
    none.thread().setTime(1);
    std::atomic<int> failed = 0;
    none.interstitial.onAdLoadFailedEvent += [&](const std::string&, const MaxErrorInfo&) { ++failed; };
    none.loadInterstitial("any");
    ASSERT_TRUE(none.thread().waitIdle());
    EXPECT_EQ(failed, 1);
}

} // namespace
