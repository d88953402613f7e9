/*
 * Drives four trigger components by switching the panel that carries them active and inactive,
 * then reads the outcome from the captured log and the overlay. Each test builds its panel through
 * makePanel and steps it with open() and close(). startNetworks() has to run before
 * bannersShown(), overlay() or advance(), because they go through the services it creates. Log
 * counts add up over a test unless the capture is cleared.
 */
#include <vector>

#include "game/AdsScripts/ShowBannerAdmob.h"
#include "game/AdsScripts/ShowMediumRectangle.h"
#include "game/AdsScripts/ShowRewardedAd.h"
#include "game/AdsScripts/Show_Admob_InterstitialAd.h"
#include "tests/game/ads_fixture.h"

namespace {

using svc::ScreenAnchor;
using svc::ads::MaxBannerPosition;

// Panels carrying the ad triggers, opened and closed as a screen would, on the test-mode networks.
class AdTriggersTest : public test::AdsTest {
protected:
    // The panel is switched off before the trigger is added, so the first open() is a real change
    // from inactive to active. A second call would replace `panel`; further triggers for the same
    // panel are added to `panel` directly.
    template <class Trigger> Trigger* makePanel() {
        panel = make("Panel");
        panel->setActive(false);
        return panel->addComponent<Trigger>();
    }
    void open() { panel->setActive(true); }
    void close() { panel->setActive(false); }
    std::vector<ScreenAnchor> bannersShown() {
        svc::ScreenOverlay::Snapshot screen;
        overlay().read(screen);
        std::vector<ScreenAnchor> anchors;
        for (const auto& [id, banner] : screen.banners)
            anchors.push_back(banner.anchor);
        return anchors;
    }
    void goOffline() { engine->app().setReachabilityOverride(eng::Reachability::NotReachable); }

    eng::GameObject* panel = nullptr;
};

TEST_F(AdTriggersTest, ABannerPanelAtItsDefaultsMovesBothBannersToTheTopCentreEachTimeItOpens) {
    startNetworks();
    makeManager([](Ads_Manager& m, RemoteConfigurationSetting& remote) {
        m.isDoubleBannerBanner = true;
        // Both banners start in bottom corners, so a TopCenter anchor below can only come from the
        // panel opening.
        m._BannerPosition = MaxBannerPosition::BottomLeft;
        m._BannerPosition2 = MaxBannerPosition::BottomRight;
        remote.AdBanner = remote.AdBanner2 = true;
    });
    makePanel<ShowBannerAdmob>();
    manager->InitializeMaxlovin();
    advance(1);
    ASSERT_TRUE(bannersShown().empty()) << "the manager shows no banner by itself here";

    open();
    EXPECT_EQ(bannersShown(), (std::vector<ScreenAnchor>{ScreenAnchor::TopCenter, ScreenAnchor::TopCenter}));
    close();
    manager->ResetBannerPos(MaxBannerPosition::BottomLeft);
    open();
    // One line for each of the two openings and one for the direct ResetBannerPos between them.
    EXPECT_EQ(logged("Show Banner on New Position"), 3) << "every opening asks again";
    EXPECT_EQ(bannersShown()[0], ScreenAnchor::TopCenter);
}

TEST_F(AdTriggersTest, PanelsDoNothingOfflineOrWithoutAnAdManager) {
    makePanel<ShowBannerAdmob>();
    panel->addComponent<Show_Admob_InterstitialAd>();
    panel->addComponent<ShowMediumRectangle>();
    open(); // no ad manager at all
    close();
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty capture.
    EXPECT_TRUE(eng::Log::capture().empty()) << eng::Log::capture().front().text;
    ASSERT_FALSE(Ads_Manager::instance);

    startNetworks();
    makeManager(
        [](Ads_Manager&, RemoteConfigurationSetting& remote) { remote.AdBanner = remote.AdInter = true; });
    goOffline();
    // Drops what starting the networks and the manager logged, so a line found afterwards comes
    // from the panel.
    eng::Log::clearCapture();
    open();
    close();
    EXPECT_TRUE(gameLines().empty()) << gameLines().front();
}

TEST_F(AdTriggersTest, AnInterstitialPanelAsksForTheMediationInterstitialEachTimeItOpens) {
    startNetworks();
    makeManager([](Ads_Manager&, RemoteConfigurationSetting& remote) {
        remote.AdInter = true;
        remote.AdmobIntertital = true; // no switch sends this trigger to the second network
    });
    makePanel<Show_Admob_InterstitialAd>();
    open(); // not loaded yet: a load starts and nothing shows
    EXPECT_EQ(logged("Inters AppLovin Not Loaded"), 1);
    EXPECT_EQ(logged("Load Inters AppLovin"), 1);
    EXPECT_FALSE(overlay().fullScreenShowing());
    close();
    // Covers the profile's 0.1 s start and 0.3 s load, so the second opening finds the advert
    // ready.
    advance(1.5f);
    open();
    EXPECT_EQ(logged("Inters AppLovin Show Call"), 2);
    EXPECT_EQ(logged("Inters AppLovin Will Display"), 1);
    EXPECT_TRUE(overlay().fullScreenShowing());
}

TEST_F(AdTriggersTest, AMediumRectanglePanelShowsItWhileOpenUnlessTheConnectionWentMeanwhile) {
    startNetworks();
    makeManager([](Ads_Manager&, RemoteConfigurationSetting& remote) { remote.AdMrec = true; });
    makePanel<ShowMediumRectangle>();
    manager->InitializeMaxlovin();
    advance(1);
    open();
    EXPECT_EQ(bannersShown(), std::vector<ScreenAnchor>{ScreenAnchor::BottomLeft});
    close();
    EXPECT_TRUE(bannersShown().empty());

    // The rectangle is already up when the connection goes; closing the panel offline does not
    // take it down.
    open();
    goOffline();
    close();
    EXPECT_EQ(bannersShown(), std::vector<ScreenAnchor>{ScreenAnchor::BottomLeft}) << "left on screen";
}

TEST_F(AdTriggersTest, TheRewardedTriggerFindsTheAdManagerEachTimeItsPanelOpens) {
    auto* trigger = makePanel<ShowRewardedAd>();
    open();
    EXPECT_FALSE(trigger->mediation) << "no ad manager in the scene";
    trigger->ShowAd("coins"); // wired in scenes; does nothing
    close();

    startNetworks();
    makeManager();
    open();
    // The trigger is older than the manager and found none at its first opening, so the lookup is
    // repeated on opening.
    EXPECT_EQ(trigger->mediation.get(), manager);
}

} // namespace
