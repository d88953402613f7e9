#pragma once

// The ad manager on the test-mode networks: the services started on the test's engine with an ad
// profile written by the test, the remote switches set by hand, time stepped frame by frame.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/screen.h"
#include "game/AdsScripts/Ads_Manager.h"
#include "game/AdsScripts/RemoteConfigurationSetting.h"
#include "services/core/screen_overlay.h"
#include "services/runtime/services.h"
#include "tests/support/services_game_fixture.h"

namespace test {

// Ad unit identifiers of the tests; profiles name them to script each unit.
inline constexpr const char* kBanner = "banner-1";
inline constexpr const char* kBanner2 = "banner-2";
inline constexpr const char* kMRec = "mrec";
inline constexpr const char* kInter = "inter";
inline constexpr const char* kRewarded = "rewarded";
inline constexpr const char* kAppOpen = "appopen";
inline constexpr const char* kAdmobBanner = "admob-banner";
inline constexpr const char* kAdmobInter = "admob-inter";
inline constexpr const char* kAdmobOpen = "admob-open-1";
inline constexpr const char* kAdmobOpen2 = "admob-open-2";

// Both networks answer after short latencies; the second network's own adapter is ready.
inline constexpr const char* kQuickProfile = R"({
  "max": {"anyAdUnit": true, "initLatency": 0.1, "default": {"latency": 0.3, "revenue": 0.0012, "network": "TestNet", "seconds": 2}},
  "admob": {"anyAdUnit": true, "initLatency": 0.1,
            "adapters": [{"className": "SimulatedMobileAdsAdapter", "ready": true, "description": "Ready"}],
            "default": {"latency": 0.3, "revenue": 0.0009, "network": "TestAdmob", "seconds": 2}}
})";

class AdsTest : public ServicesGameTest {
protected:
    using Clock = std::chrono::system_clock;

    void SetUp() override {
        ServicesGameTest::SetUp();
        eng::Screen::setSize(1280, 720);
        resetStatics();
        engine->app().setSystemMemoryOverride(2048);
        engine->clock().setFixed(Clock::from_time_t(1798761600)); // 2027-01-01 00:00 UTC
    }
    void TearDown() override {
        ServicesGameTest::TearDown();
        resetStatics();
    }

    // The statics outlive components, as in a run; each test starts a run of its own.
    static void resetStatics() {
        Ads_Manager::instance = nullptr;
        Ads_Manager::OppenApp_Not_Shown = false;
        Ads_Manager::NotifyReward = nullptr;
        Ads_Manager::TimeForAppOpenAds = Ads_Manager::UtcTime::min();
        Ads_Manager::TimeForInterAds = Ads_Manager::UtcTime::min();
        Ads_Manager::firstOpen = true;
        Ads_Manager::firstOpen2 = true;
        Ads_Manager::interReward = false;
        Ads_Manager::adsStatus = AdType::NoAds;
        Ads_Manager::smallBannerStatus = AdLoadingStatus::NotLoaded;
        Ads_Manager::iAdStatus = AdLoadingStatus::NotLoaded;
        Ads_Manager::isSmallBannerLoaded = false;
    }

    // A new run in the same test: the last manager gone, the statics and the log afresh.
    void startRun(const std::string& profile = kQuickProfile) {
        if (manager) {
            engine->world().destroy(manager->gameObject());
            frame();
            manager = nullptr;
        }
        services.reset();
        resetStatics();
        eng::Log::clearCapture();
        startNetworks(profile);
    }

    // The services with the networks scripted by `profile`; the remote switches are set by hand.
    void startNetworks(const std::string& profile = kQuickProfile) {
        const std::filesystem::path file = dataDir / "ads_profile.json";
        std::ofstream(file) << profile;
        services = std::make_unique<svc::Services>(*engine, svc::ServicesConfig{dataDir, std::nullopt, file});
    }

    // The ad manager's object as the splash scene holds it: the manager, the remote switches (not
    // started: the tests set them) and the notice. `configure` runs before the object comes alive.
    Ads_Manager*
    makeManager(const std::function<void(Ads_Manager&, RemoteConfigurationSetting&)>& configure = {}) {
        eng::GameObject* object = make("AdsManager");
        object->setActive(false);
        remote = object->addComponent<RemoteConfigurationSetting>();
        remote->setEnabled(false);
        manager = object->addComponent<Ads_Manager>();
        notice = make("NoAdLoaded", object);
        notice->setActive(false);
        manager->remoteSetting = remote;
        manager->NoAdLoaded = notice;
        manager->LovinBanner = kBanner;
        manager->LovinBanner2 = kBanner2;
        manager->LovinMRec = kMRec;
        manager->LovinInterstitial = kInter;
        manager->LovinRewarded = kRewarded;
        manager->LovinAppOpen = kAppOpen;
        manager->ADMOB_ID.ADMOB_BANNER_AD_ID = kAdmobBanner;
        manager->ADMOB_ID.ADMOB_INTERTITIAL_AD_ID = kAdmobInter;
        manager->ADMOB_ID.ADMOB_AppOpen_AD_ID = kAdmobOpen;
        manager->ADMOB_ID.ADMOB_AppOpen_AD_ID2 = kAdmobOpen2;
        if (configure) configure(*manager, *remote);
        object->setActive(true);
        frame();
        return manager;
    }

    // A manager with both banners switched on, in the scene and by the remote switches.
    Ads_Manager* makeManagerWithBothBanners() {
        return makeManager([](Ads_Manager& m, RemoteConfigurationSetting& remote) {
            m.isShowBanner = true;
            m.isDoubleBannerBanner = true;
            remote.AdBanner = remote.AdBanner2 = true;
        });
    }

    // Frames of `step` seconds: what the SDK threads raise in them reaches the main thread.
    void advance(float seconds, float step = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += step) {
            frame(step);
            ASSERT_TRUE(services->waitIdle());
        }
        frame(0);
    }

    // The application loses the focus and gets it back, as when the player returns to the game.
    void returnToGame() {
        engine->app().setFocus(false);
        engine->app().setFocus(true);
    }

    // Closes the full-screen advert once its countdown allows.
    void closeAdvert() {
        ASSERT_TRUE(overlay().fullScreenShowing());
        overlay().update(10);
        ASSERT_TRUE(overlay().closeFullScreen());
    }

    svc::ScreenOverlay& overlay() { return services->overlay(); }
    static int logged(const std::string& line) {
        int n = 0;
        for (const eng::LogLine& l : eng::Log::capture())
            if (l.text == line) ++n;
        return n;
    }
    // The game's own lines (no service traffic), in order.
    static std::vector<std::string> gameLines() {
        std::vector<std::string> lines;
        for (const eng::LogLine& l : eng::Log::capture())
            if (l.level == eng::LogLevel::Info) lines.push_back(l.text);
        return lines;
    }
    std::vector<nlohmann::json> jsonLines(const char* file) const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dataDir / file);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    Ads_Manager* manager = nullptr;
    RemoteConfigurationSetting* remote = nullptr;
    eng::GameObject* notice = nullptr;
};

} // namespace test
