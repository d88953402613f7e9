/*
 * Runs the simulated Google Mobile Ads SDK, where a load hands the game an advert object with its
 * own events. Each test therefore adds handlers to the adverts it gets, and these write strings to
 * a shared log. Completions arrive on the SDK's thread once simulated time has passed the
 * profile's latency, and the overlay shows what is on screen. The tests cover initialisation,
 * loading, full-screen adverts, banner views with their retries and refreshes, and adverts kept
 * after the SDK is gone.
 */
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "services/ads/simulated_mobile_ads.h"
#include "tests/services/ads_test_support.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace svc::ads;
using svc::ScreenOverlay;
using Events = std::vector<std::string>;

// Failure codes here use this network's own spelling, such as NETWORK_ERROR. The latency of 1 s
// and the revenue of 0.0015 give the times and amounts expected below.
const char* kProfile = R"({
  "admob": {
    "anyAdUnit": true,
    "initLatency": 0.3,
    "adapters": [
      {"className": "PartnerAdapter", "ready": false, "description": "Timeout"},
      {"className": "SimulatedMobileAdsAdapter", "ready": true, "description": "Ready"}
    ],
    "default": {"latency": 1, "revenue": 0.0015, "seconds": 2},
    "adUnits": {"empty": {"fill": false}, "flaky": {"failFirst": 1, "failureCode": "NETWORK_ERROR"}}
  }
})";

class MobileAdsTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        overlay = std::make_unique<ScreenOverlay>(&engine->app());
        sdk =
            std::make_unique<SimulatedMobileAds>(test::profileFrom(kProfile).admob, *overlay, &engine->app());
        log = std::make_unique<test::EventLog>(*engine);
    }
    void TearDown() override {
        // The SDK is destroyed while the engine and the overlay it was given still exist. A test
        // may have reset it already, in which case this does nothing.
        sdk.reset();
        test::EngineTest::TearDown();
    }
    void advance(double seconds) { test::advance(*engine, sdk->thread(), seconds); }
    void frames(double seconds) { test::advanceFrames(*engine, sdk->thread(), seconds); }
    std::vector<std::string> take() { return std::exchange(log->events, {}); }

    void watch(FullScreenAd& ad, const std::string& name) {
        // The name is copied into each handler, since the events come long after this call has
        // returned.
        ad.onAdFullScreenContentOpened += [this, name] { log->raised(name + " opened"); };
        ad.onAdImpressionRecorded += [this, name] { log->raised(name + " impression"); };
        // The value is in millionths of the currency unit: a revenue of 0.0015 arrives as 1500.
        ad.onAdPaid += [this, name](const AdValue& v) {
            log->raised(name + " paid " + v.currencyCode + " " + std::to_string(v.value));
        };
        ad.onAdClicked += [this, name] { log->raised(name + " clicked"); };
        ad.onAdFullScreenContentClosed += [this, name] { log->raised(name + " closed"); };
        ad.onAdFullScreenContentFailed +=
            [this, name](const AdError& e) { log->raised(name + " failed " + e.getMessage()); };
    }
    // Loads a full-screen advert; the completion arrives on the SDK's thread.
    std::shared_ptr<FullScreenAd> load(const std::string& unit, bool appOpen = false) {
        // The completion writes to these locals by reference from the SDK's thread, so it must run
        // before this method returns, and the lock guards the result. The step of 1 s below
        // matches the profile's latency; a unit with a longer one would answer too late.
        std::shared_ptr<FullScreenAd> loaded;
        std::mutex m;
        auto done = [&, unit](std::shared_ptr<FullScreenAd> ad, std::optional<LoadAdError> error) {
            // The error is read only when there is no advert, so a failed load must always bring
            // one.
            log->raised(unit +
                        (ad ? " loaded"
                            : " failed " + std::string(adErrorCodeName(error->code)) + " " + error->message));
            std::lock_guard lock(m);
            loaded = ad;
        };
        if (appOpen)
            sdk->loadAppOpenAd(unit, AdRequest{}, done);
        else
            sdk->loadInterstitialAd(unit, AdRequest{}, done);
        advance(1);
        std::lock_guard lock(m);
        return loaded;
    }

    std::unique_ptr<ScreenOverlay> overlay;
    std::unique_ptr<SimulatedMobileAds> sdk;
    std::unique_ptr<test::EventLog> log;
};

TEST_F(MobileAdsTest, InitialisationReportsTheAdaptersInOrder) {
    InitializationStatus status;
    std::mutex m;
    sdk->initialize([&](const InitializationStatus& s) {
        log->raised("initialised");
        std::lock_guard lock(m);
        status = s;
    });
    // The latency is 0.3 s, so nothing may come after 0.2 s; the next 0.1 s completes it.
    advance(0.2);
    EXPECT_TRUE(take().empty());
    advance(0.1);
    EXPECT_EQ(take(), Events{"initialised"});
    std::lock_guard lock(m);
    // The adapters are held as a list of pairs, so their order is that of the profile and they can
    // be checked by index.
    ASSERT_EQ(status.adapterStatusMap.size(), 2u);
    EXPECT_EQ(status.adapterStatusMap[0].first, "PartnerAdapter");
    EXPECT_EQ(status.adapterStatusMap[0].second.initializationState, AdapterState::NotReady);
    EXPECT_EQ(status.adapterStatusMap[0].second.description, "Timeout");
    EXPECT_EQ(status.adapterStatusMap[1].second.initializationState, AdapterState::Ready);
    EXPECT_TRUE(log->allOffMainThread());
}

TEST_F(MobileAdsTest, LoadsFillFailOrFindNoNetwork) {
    EXPECT_EQ(load("empty"), nullptr);
    // "flaky" fails its first load only, so the same call made again gets an advert.
    EXPECT_EQ(load("flaky"), nullptr);
    EXPECT_NE(load("flaky"), nullptr);
    engine->app().setReachabilityOverride(eng::Reachability::NotReachable);
    EXPECT_EQ(load("other", true), nullptr);
    // The same code NETWORK_ERROR appears for two causes, told apart by the message: the failure
    // set in the profile, and the missing connection.
    EXPECT_EQ(take(), (Events{"empty failed NO_FILL No fill.",
                              "flaky failed NETWORK_ERROR Request failed: NETWORK_ERROR", "flaky loaded",
                              "other failed NETWORK_ERROR Network error: no connection"}));
}

// As a real account: a unit it does not have, or no identifier at all, is an invalid request.
TEST_F(MobileAdsTest, UnitsTheProfileDoesNotServeFailAsInvalidRequests) {
    EXPECT_NE(load("any"), nullptr) << "this profile serves any unit";
    EXPECT_EQ(load(""), nullptr) << "but never an empty identifier";
    // The first SDK is destroyed before its successor is built on the same overlay.
    sdk.reset();
    sdk = std::make_unique<SimulatedMobileAds>(
        test::profileFrom(R"({"admob": {"default": {"latency": 1}, "adUnits": {"listed": {}}}})").admob,
        *overlay, &engine->app());
    EXPECT_NE(load("listed"), nullptr);
    EXPECT_EQ(load("unlisted"), nullptr);
    EXPECT_EQ(load("unlisted", true), nullptr);
    auto banner = sdk->createBannerView("unlisted", AdSize::banner(), AdPosition::Bottom);
    banner->onBannerAdLoadFailed += [this](const LoadAdError& e) {
        log->raised("banner failed " + std::string(adErrorCodeName(e.code)));
    };
    banner->loadAd(AdRequest{});
    banner->show();
    advance(1);
    // The text starts with a space so that it can follow a unit's name; for the empty identifier
    // it is the whole string.
    const std::string invalid = " failed INVALID_REQUEST Invalid request: no such ad unit";
    EXPECT_EQ(take(), (Events{"any loaded", invalid, "listed loaded", "unlisted" + invalid,
                              "unlisted" + invalid, "banner failed INVALID_REQUEST"}));
    ScreenOverlay::Snapshot s;
    overlay->read(s);
    EXPECT_TRUE(s.banners.empty());
}

TEST_F(MobileAdsTest, AFullScreenAdvertShowsOnceWithItsEvents) {
    auto ad = load("inter");
    ASSERT_TRUE(ad);
    take();
    watch(*ad, "inter");
    EXPECT_TRUE(ad->canShowAd());
    ad->show();
    EXPECT_FALSE(ad->canShowAd());
    EXPECT_TRUE(engine->app().audioPaused());
    overlay->clickFullScreen();
    // The profile's adverts last 2 s, so this reaches the end and allows the close.
    overlay->update(2);
    EXPECT_TRUE(overlay->closeFullScreen());
    // An advert object is good for one show. The failure arrives after the closed event and brings
    // no second impression or payment.
    ad->show(); // a second show of the same advert fails
    advance(0);
    EXPECT_EQ(take(), (Events{"inter opened", "inter impression", "inter paid USD 1500", "inter clicked",
                              "inter closed", "inter failed The advert has already been shown."}));
    EXPECT_FALSE(engine->app().audioPaused());

    auto other = load("inter", true);
    take();
    watch(*other, "open");
    // After destroy(), even the failure that a refused show would raise must stay away.
    other->destroy();
    other->show();
    advance(0);
    EXPECT_TRUE(take().empty()) << "a destroyed advert raises nothing";
}

TEST_F(MobileAdsTest, ABannerViewShowsWhenLoadedWhereItWasPut) {
    auto view = sdk->createBannerView("b", AdSize::banner(), AdPosition::Top);
    view->onBannerAdLoaded += [this] { log->raised("loaded"); };
    view->onAdPaid += [this](const AdValue& v) { log->raised("paid " + std::to_string(v.value)); };
    view->onAdClicked += [this] { log->raised("clicked"); };
    ScreenOverlay::Snapshot s;
    overlay->read(s);
    EXPECT_TRUE(s.banners.empty());
    view->loadAd(AdRequest{});
    // The view appears as soon as it has loaded, without a call to show().
    advance(1);
    overlay->read(s);
    ASSERT_EQ(s.banners.size(), 1u);
    // At 2 pixels per dp the 320 by 50 dp banner is 640 by 100 pixels: centred it starts at (1280
    // - 640) / 2 = 320, and at the top at 720 - 100 = 620. Moved to the right it starts at 1280 -
    // 640 = 640.
    svc::PixelRect r = ScreenOverlay::bannerRect(s.banners[0].second, 1280, 720);
    EXPECT_FLOAT_EQ(r.x, 320);
    EXPECT_FLOAT_EQ(r.y, 620);
    EXPECT_FLOAT_EQ(r.width, 640);
    view->setPosition(AdPosition::BottomRight);
    overlay->read(s);
    EXPECT_FLOAT_EQ(ScreenOverlay::bannerRect(s.banners[0].second, 1280, 720).x, 640);
    overlay->clickBanner(s.banners[0].first);
    view->hide();
    overlay->read(s);
    EXPECT_TRUE(s.banners.empty());
    view->show(); // the same load pays once
    advance(0);
    EXPECT_EQ(take(), (Events{"loaded", "paid 1500", "clicked"}));
    view->destroy();
    overlay->read(s);
    EXPECT_TRUE(s.banners.empty());

    const AdSize adaptive = AdSize::fullWidthAnchoredAdaptive(1280, 720);
    EXPECT_TRUE(adaptive.fullWidth);
    EXPECT_FLOAT_EQ(adaptive.height, 90); // 640 dp wide: the tallest anchored banner
    // 54 is 15% of 360. The same share of 640 would be 96, more than the 90 expected above.
    EXPECT_FLOAT_EQ(AdSize::anchoredAdaptive(360).height, 54);
}

// As the SDK's own banner: a failed load is tried again, a shown advert refreshed (a new
// impression, paid), and a failed refresh leaves the advert shown.
TEST_F(MobileAdsTest, ABannerViewIsRetriedAndRefreshedByTheNetwork) {
    auto view = sdk->createBannerView("flaky", AdSize::banner(), AdPosition::Bottom);
    view->onBannerAdLoaded += [this] { log->raised("loaded"); };
    view->onBannerAdLoadFailed +=
        [this](const LoadAdError& e) { log->raised("failed " + std::string(adErrorCodeName(e.code))); };
    view->onAdPaid += [this](const AdValue& v) { log->raised("paid " + std::to_string(v.value)); };
    view->loadAd(AdRequest{});
    // The first load fails at 1 s, the retry starts at 6 s and loads at 7 s. The steps end at 1.5,
    // 6.5 and 8 s, so the second one ends while the retry is still waiting for its answer.
    frames(1.5);
    EXPECT_EQ(take(), Events{"failed NETWORK_ERROR"});
    frames(5); // tried again 5 s after the failure, answered after the latency
    EXPECT_FALSE(test::oneBannerShown(*overlay));
    frames(1.5);
    EXPECT_EQ(take(), (Events{"loaded", "paid 1500"}));
    EXPECT_TRUE(test::oneBannerShown(*overlay));
    // Loaded at 7 s, the advert is refreshed at 67 s and answered at 68 s. This step ends at 67 s
    // and the next at 69 s.
    frames(59);
    EXPECT_TRUE(take().empty());
    frames(2);
    EXPECT_EQ(take(), (Events{"loaded", "paid 1500"})) << "refreshed after 60 s";
    engine->app().setReachabilityOverride(eng::Reachability::NotReachable);
    // The second refresh is due 60 s after the advert of 68 s and fails at 129 s. The step ends at
    // 130 s, before a retry 5 s later could add another failure.
    frames(61);
    EXPECT_EQ(take(), Events{"failed NETWORK_ERROR"});
    EXPECT_TRUE(test::oneBannerShown(*overlay)) << "a failed refresh leaves the advert there";
}

TEST_F(MobileAdsTest, AdvertsKeptByTheGameOutliveTheSdkHarmlessly) {
    auto view = sdk->createBannerView("b", AdSize::banner(), AdPosition::Bottom);
    auto ad = load("inter");
    // The game's pointers keep the view and the advert alive, but the SDK behind them is gone. The
    // calls below must return without reaching for it, and the advert, though loaded and never
    // shown, must not appear.
    sdk.reset();
    view->loadAd(AdRequest{});
    view->show();
    ad->show();
    EXPECT_FALSE(overlay->fullScreenShowing());
}

} // namespace
