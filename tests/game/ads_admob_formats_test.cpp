// The second network's formats through the ad manager, on the test-mode network.

#include <gtest/gtest.h>

#include "tests/game/ads_fixture.h"

namespace {

using test::AdsTest;
using namespace std::chrono_literals;

// Only the second network answers; its adapter is ready. Slot 2 fails when `slot2Fails`.
std::string admobProfile(const char* adUnits = "{}") {
    // The mediation default never fills, so an advert on screen comes from the second network.
    // `adUnits` is spliced in as raw text and must be a complete JSON object; the closing braces
    // after it end "admob" and the root. An entry there changes single values for one unit, and
    // "{}" leaves every unit on the defaults.
    return std::string(R"({"max": {"anyAdUnit": true, "default": {"fill": false}},
      "admob": {"anyAdUnit": true, "initLatency": 0.1,
                "adapters": [{"className": "SimulatedMobileAdsAdapter", "ready": true, "description": "Ready"}],
                "default": {"latency": 0.3, "revenue": 0.0009, "network": "TestAdmob", "seconds": 2},
                "adUnits": )") +
           adUnits + "}}";
}

// The slots need both switches: the scene's isAdmobAppOpen and the remote AdAppopen. With
// AdAppopen alone neither slot loads, as the hidden banner test below shows.
void appOpenSlots(Ads_Manager& m, RemoteConfigurationSetting& remote) {
    m.isAdmobAppOpen = true;
    remote.AdAppopen = true;
}

// A ready partner adapter does not count. The network reports that it has initialized, yet
// isAdmobInitialized stays false while its own adapter is not ready, and consent is not sent.
TEST_F(AdsTest, OnlyTheNetworksOwnAdapterMakesItReady) {
    startNetworks(R"({"admob": {"anyAdUnit": true, "initLatency": 0.1, "adapters": [
        {"className": "SimulatedPartnerAdapter", "ready": true, "description": "Ready"},
        {"className": "SimulatedMobileAdsAdapter", "ready": false, "description": "Timeout"}]}})");
    makeManager([](Ads_Manager& m, RemoteConfigurationSetting& remote) {
        // The switches allow the banner and the interstitial, so the refusals at the end come from
        // the missing readiness and not from the settings.
        m.isAdmobBanner = true;
        remote.AdBanner = remote.AdmobIntertital = true;
    });
    manager->InitializeMaxlovin();
    advance(1);
    EXPECT_EQ(logged("Vrel >> Admob:Initialized"), 1);
    EXPECT_EQ(logged("Vrel >> Adapter: SimulatedPartnerAdapter is initialized."), 1);
    EXPECT_EQ(logged("Vrel >> Adapter: Timeout not ready.Name=SimulatedMobileAdsAdapter"), 1);
    EXPECT_EQ(logged("Vrel >> Admob consent is send"), 0);
    EXPECT_FALSE(manager->isAdmobInitialized);
    manager->LoadAdmobSmallBanner();
    EXPECT_EQ(logged("Vrel >> Admob:smallBanner: No Request Generated"), 1);
    manager->ShowAdmobInterstitial();
    EXPECT_EQ(logged("Vrel >> Admob:iad:ShowCall"), 0);
}

TEST_F(AdsTest, ShowsWhileTheInterstitialLoadsAskNoSecondLoad) {
    startNetworks(admobProfile());
    makeManager([](Ads_Manager&, RemoteConfigurationSetting& remote) { remote.AdmobIntertital = true; });
    manager->InitializeMaxlovin();
    // The network answers at 0.1 s and the load takes 0.3 s more, so 0.2 s falls in the middle of
    // the load. The 0.5 s further down brings the run to 0.7 s, past its end.
    advance(0.2f);
    ASSERT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::Loading);
    manager->ShowAdmobInterstitial();
    manager->ShowAdmobInterstitial();
    EXPECT_EQ(logged("Vrel >> Admob:Interstitial Ad No Inventory."), 2);
    EXPECT_EQ(logged("Vrel >> Admob: inter ad :LoadRequest"), 1);
    advance(0.5f);
    EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::Loaded);

    // An offline show is turned away without using up the loaded advert: the show after the
    // reconnection displays it with no new load.
    engine->app().setReachabilityOverride(eng::Reachability::NotReachable);
    manager->ShowAdmobInterstitial();
    EXPECT_EQ(logged("Vrel >> Admob:iad:ShowCall:Offline"), 1);
    engine->app().setReachabilityOverride(eng::Reachability::ViaCarrierData);

    manager->ShowAdmobInterstitial();
    EXPECT_EQ(logged("Vrel >> Admob:iad:WillDisplay"), 1);
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
    closeAdvert();
    advance(0.1f);
    // The next is asked for before the closed line; the open event had cleared the status.
    const std::vector<std::string> lines = gameLines();
    // Searches from the end, so the result is the distance of a line's last occurrence from the
    // end of the log: the last line gives 0, the one before it 1. A greater distance therefore
    // means an earlier line, which is why the order is tested with GT.
    const auto at = [&](const char* line) {
        return std::find(lines.rbegin(), lines.rend(), line) - lines.rbegin();
    };
    EXPECT_GT(at("Vrel >> Admob:Interstitial Ad Destroyed."), at("Vrel >> Admob: Interstitial Ad closed."))
        << "the closed advert went before the closed line";
    EXPECT_EQ(logged("Vrel >> Admob: inter ad :LoadRequest"), 2);
    EXPECT_EQ(logged("Vrel >> Admob:Interstitial Ad open."), 1);
    // Only 0.1 s has passed since the close and a load takes 0.3 s, so the next advert is still on
    // its way.
    EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::Loading);
}

TEST_F(AdsTest, AnAppOpenAdvertOfSlotOneExpiresFourHoursAfterItLoadedByTheLocalClock) {
    // Loaded at 10:00 local time, two hours east of UTC.
    engine->clock().setFixed(Clock::from_time_t(1798761600 + 8 * 3600), 120);
    startNetworks(admobProfile());
    makeManager(appOpenSlots);
    manager->InitializeMaxlovin();
    advance(1);
    ASSERT_EQ(logged("Vrel >> Admob: AppOpen Ad : loaded. Please background the app and return."), 1);
    EXPECT_EQ(logged("FirstOpen AppOpen Ad"), 1);
    EXPECT_FALSE(overlay().fullScreenShowing()) << "FirstAppOpen is off";

    // Brings the local time to 13:59, one minute short of the four hours.
    engine->clock().advance(3h + 59min);
    EXPECT_TRUE(manager->IsAppOpenAdAvailable());
    const auto utc = engine->clock().nowUtc();
    // The instant stays the same and only the offset grows, from 120 to 180 minutes. The advert
    // expires all the same, because its expiry is compared as local time.
    engine->clock().setFixed(utc, 180);
    EXPECT_FALSE(manager->IsAppOpenAdAvailable()) << "a time zone an hour further east moves 13:59 to 14:59";
    engine->clock().setFixed(utc, 120);
    // Back in the first time zone, one more minute makes it 14:00: at exactly four hours the
    // advert already counts as expired.
    engine->clock().advance(1min);
    EXPECT_FALSE(manager->IsAppOpenAdAvailable());
    manager->ShowAdmobAppOpenAd();
    EXPECT_EQ(logged("Vrel >> Admob: AppOpen Ad: No Ad Loaded"), 1);
    // The first request came at start-up, the second from this show. The show itself displays
    // nothing; the advert it asked for is there after the next advance.
    EXPECT_EQ(logged("Vrel >> Admob: AppOpen Ad : LoadRequest"), 2) << "an expired slot 1 reloads";
    advance(1);
    manager->ShowAdmobAppOpenAd();
    EXPECT_EQ(logged("Vrel >> Admob: AppOpen Ad:WillDisplay"), 1);
    EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown) << "app-open adverts leave the latch alone";
    closeAdvert();
    advance(0.1f);
    EXPECT_EQ(logged("Vrel >> Admob: AppOpen Ad : closed : "), 1);
    // Start-up, the show of the expired advert and the close just now make three requests.
    EXPECT_EQ(logged("Vrel >> Admob: AppOpen Ad : LoadRequest"), 3);
}

TEST_F(AdsTest, WithFirstAppOpenBothSlotsShowAsSoonAsTheyLoad) {
    // Slot 2 takes 3 s instead of 0.3 s. Slot 1 loads at about 0.4 s and is closed after 1 s, well
    // before slot 2 arrives at about 3.1 s, so the two adverts do not meet on screen.
    startNetworks(admobProfile(R"({"admob-open-2": {"latency": 3}})"));
    makeManager([](Ads_Manager& m, RemoteConfigurationSetting& remote) {
        appOpenSlots(m, remote);
        remote.FirstAppOpen = true;
    });
    manager->InitializeMaxlovin();
    advance(1);
    EXPECT_EQ(logged("Vrel >> Admob: AppOpen Ad:WillDisplay"), 1);
    closeAdvert();
    advance(3);
    EXPECT_EQ(logged("FirstOpen AppOpen Ad2"), 1);
    EXPECT_EQ(logged("Vrel >> Admob: AppOpen Ad2:WillDisplay"), 1);
    EXPECT_TRUE(overlay().fullScreenShowing());
    // Each slot asks for its next advert as the one shown closes.
    closeAdvert();
    advance(0.1f);
    EXPECT_EQ(logged("Vrel >> Admob: AppOpen Ad2 : closed : "), 1);
    EXPECT_EQ(logged("Vrel >> Admob: AppOpen Ad2 : LoadRequest"), 2);
    EXPECT_EQ(logged("Vrel >> Admob: AppOpen Ad : LoadRequest"), 2);
}

// Unlike the expired slot 1 above, showing an empty slot 2 starts no load: two shows log two
// refusals while the request count stays at 1. firstOpen2 keeps its starting value because no
// advert of the slot ever loaded.
TEST_F(AdsTest, AFailedSlotTwoStaysEmptyForTheRun) {
    startNetworks(admobProfile(R"({"admob-open-2": {"fill": false}})"));
    makeManager(appOpenSlots);
    manager->InitializeMaxlovin();
    advance(1);
    EXPECT_EQ(logged("Vrel >> Admob: AppOpen Ad2 : failed to load with error: No fill."), 1);
    manager->ShowAdmobAppOpenAd2();
    manager->ShowAdmobAppOpenAd2();
    advance(1);
    EXPECT_EQ(logged("Vrel >> Admob: AppOpen Ad2: No Ad Loaded"), 2);
    EXPECT_EQ(logged("Vrel >> Admob: AppOpen Ad2 : LoadRequest"), 1);
    EXPECT_TRUE(Ads_Manager::firstOpen2);
}

// Only what the switches ask for is loaded: here the banner, not the interstitial, and no app-open
// slot while the mediation network serves the app-open adverts.
TEST_F(AdsTest, WithoutIsShowBannerTheBannerLoadsHidden) {
    startNetworks(admobProfile());
    // isShowBanner is left off here. The banner still loads and reports ready, but the overlay's
    // snapshot lists no banner.
    makeManager([](Ads_Manager& m, RemoteConfigurationSetting& remote) {
        m.isAdmobBanner = true;
        remote.AdBanner = remote.AdAppopen = true;
    });
    manager->InitializeMaxlovin();
    advance(1);
    EXPECT_EQ(logged("Vrel >> Admob:smallBanner:LoadRequest"), 1);
    EXPECT_EQ(logged("Vrel >> Admob: inter ad :LoadRequest"), 0);
    // Counts cannot be negative, so a sum of 0 means neither slot asked.
    EXPECT_EQ(logged("Vrel >> Admob: AppOpen Ad : LoadRequest") + logged("Vrel >> Admob: AppOpen Ad2 : LoadRequest"), 0);
    EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::Loaded);
    EXPECT_TRUE(manager->IsAdmobSmallBannerReady());
    svc::ScreenOverlay::Snapshot screen;
    overlay().read(screen);
    EXPECT_TRUE(screen.banners.empty());
    EXPECT_EQ(logged("Initialized Banner"), 0) << "the mediation network's banner is not made";

    manager->LoadAdmobSmallBanner();
    EXPECT_EQ(logged("Vrel >> Admob:smallBanner: No Request Generated"), 1) << "it has loaded";
    // The status fields are static and outlive the component, so destroying the manager has to set
    // them back, or a later manager would take the banner for loaded. frame() lets the destruction
    // take effect; the raw `manager` pointer must not be used after it.
    engine->world().destroy(manager->gameObject());
    frame();
    EXPECT_EQ(logged("Vrel >> Admob:smallBanner : Destroyed"), 1);
    EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::NotLoaded);
    EXPECT_FALSE(Ads_Manager::isSmallBannerLoaded);
}

TEST_F(AdsTest, PaidEventsAreLoggedWithoutAClosingParenthesis) {
    startNetworks(admobProfile());
    makeManager([](Ads_Manager&, RemoteConfigurationSetting& remote) { remote.AdmobIntertital = true; });
    manager->InitializeMaxlovin();
    advance(1);
    manager->ShowAdmobInterstitial();
    advance(0.1f);
    // The value is in millionths: the profile's revenue of 0.0009 gives 900. logged() compares
    // whole lines, so the expected text has to end where the logged one does, without the
    // parenthesis.
    EXPECT_EQ(logged("Interstitial ad received a paid event. (currency: USD, value: 900"), 1);
    EXPECT_TRUE(jsonLines("analytics.jsonl").empty()) << "the second network's revenue is only logged";
}

} // namespace
