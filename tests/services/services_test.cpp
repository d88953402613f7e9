#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "services/ads/simulated_max_sdk.h"
#include "services/ads/simulated_mobile_ads.h"
#include "services/remoteconfig/remote_config.h"
#include "services/runtime/services.h"
#include "tests/support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace svc;

// Units of the game (data/ad_settings.json), which the shipped profile serves.
constexpr const char* kBannerUnit = "4f1c2a9e7b3d5c60";
constexpr const char* kInterUnit = "1e5a9c3f7b2d8046";
constexpr const char* kRewardedUnit = "9d4b2f6a0e8c1735";

// The services as the game starts them, on the shipped settings, headless.
class ServicesTest : public test::EngineTest {
protected:
    std::string assetsDir() const override { return SN_ASSETS_DIR; }
    void SetUp() override {
        test::EngineTest::SetUp();
        eng::Screen::setSize(1280, 720);
        dataDir = fs::temp_directory_path() / ("sn-services-" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
    }
    void TearDown() override {
        services.reset();
        test::EngineTest::TearDown();
        fs::remove_all(dataDir);
    }
    void start(ServicesConfig config = {}) {
        config.dataDir = dataDir;
        services = std::make_unique<Services>(*engine, config);
    }
    // Frames of real time: the SDK clocks follow the engine's, and what they raise is delivered.
    void play(float seconds) {
        for (float t = 0; t < seconds; t += 0.1f) {
            frame(0.1f);
            ASSERT_TRUE(services->waitIdle());
        }
        frame();
    }
    eng::GameObject* object(const char* name) { return engine->world().find(name); }
    std::optional<remoteconfig::ConfigResponse> fetchOnce() {
        std::optional<remoteconfig::ConfigResponse> response;
        services->remoteConfig().addFetchCompletedListener(
            [&](const remoteconfig::ConfigResponse& r) { response = r; });
        services->remoteConfig().fetchConfigs({}, {});
        play(0.2f);
        return response;
    }

    fs::path dataDir;
    std::unique_ptr<Services> services;
};

TEST_F(ServicesTest, TheShippedDevelopmentConfigurationTurnsEveryFormatOn) {
    start({{}, std::string("file:data/remote_config_development.json"), std::nullopt});
    auto init = services->core().initializeAsync();
    EXPECT_FALSE(init->isDone());
    frame();
    EXPECT_TRUE(init->succeeded());
    std::optional<remoteconfig::ConfigResponse> response = fetchOnce();
    ASSERT_TRUE(response);
    EXPECT_EQ(response->requestOrigin, remoteconfig::ConfigOrigin::Remote);
    const auto& config = services->remoteConfig().appConfig();
    for (const char* format : {"AdBanner", "AdBanner2", "AdMrec", "AdInter", "AdAppopen", "AdmobIntertital"})
        EXPECT_TRUE(config.getBool(format)) << format;
    EXPECT_GT(config.getInt("GameplayAdsDealy"), 0);
    EXPECT_TRUE(fs::exists(dataDir / "remote-config-cache.json"));
}

TEST_F(ServicesTest, TheCommandLineAddressWinsAndOfflineFetchesFail) {
    engine->app().setReachabilityOverride(eng::Reachability::NotReachable);
    start({{}, std::string("file:data/remote_config_development.json"), std::nullopt});
    std::optional<remoteconfig::ConfigResponse> response = fetchOnce();
    ASSERT_TRUE(response);
    EXPECT_EQ(response->requestOrigin, remoteconfig::ConfigOrigin::Default);
    EXPECT_EQ(services->remoteConfigImpl().options().url, "file:data/remote_config_development.json");
}

TEST_F(ServicesTest, ABadAdProfileIsAClearErrorAndNothingFills) {
    const fs::path profile = dataDir / "bad_profile.json";
    std::ofstream(profile) << R"({"max": {"default": {"fill": 1}}})";
    start({{}, std::nullopt, profile});
    EXPECT_TRUE(eng::Log::contains("Ad profile " + profile.string() + " cannot be used"));
    EXPECT_TRUE(eng::Log::contains("max.default.fill should be true or false"));
    std::atomic<int> failed = 0;
    services->maxSdk().interstitial.onAdLoadFailedEvent +=
        [&](const std::string&, const ads::MaxErrorInfo&) { ++failed; };
    services->maxSdk().loadInterstitial("unit");
    play(0.2f);
    EXPECT_EQ(failed, 1);
}

TEST_F(ServicesTest, TheOverlayDrawsBannersAndAFullScreenAdvertAboveTheGame) {
    start();
    ads::MaxSdk& max = services->maxSdk();
    max.createBanner(kBannerUnit, ads::MaxBannerPosition::BottomCenter);
    max.showBanner(kBannerUnit);
    play(1);
    eng::GameObject* banner = object("AdBanner1");
    ASSERT_NE(banner, nullptr);
    eng::ui::Rect r = banner->getComponent<eng::ui::RectTransform>()->screenRect();
    EXPECT_FLOAT_EQ(r.x, 320);
    EXPECT_FLOAT_EQ(r.y, 0);
    EXPECT_FLOAT_EQ(r.width, 640);
    EXPECT_FLOAT_EQ(r.height, 100);

    std::atomic<int> rewards = 0, hidden = 0;
    max.rewarded.onAdReceivedRewardEvent +=
        [&](const std::string&, const ads::MaxReward&, const ads::MaxAdInfo&) { ++rewards; };
    max.rewarded.onAdHiddenEvent += [&](const std::string&, const ads::MaxAdInfo&) { ++hidden; };
    max.loadRewardedAd(kRewardedUnit);
    play(1);
    eng::input().setCursorLocked(true);
    eng::input().setCursorVisible(false);
    std::vector<bool> focus;
    engine->app().addFocusListener([&](bool focused) { focus.push_back(focused); });
    max.showRewardedAd(kRewardedUnit);
    play(0.2f);
    ASSERT_NE(object("AdFullScreen"), nullptr);
    EXPECT_TRUE(engine->app().audioPaused());
    EXPECT_EQ(focus, std::vector<bool>{false})
        << "the advert takes the focus, as its own activity on a phone";
    EXPECT_FALSE(eng::input().cursorLocked()) << "the pointer is free to reach the close button";
    EXPECT_TRUE(eng::input().cursorVisible());
    EXPECT_TRUE(eng::input().keysAndGamepadBlocked()) << "keys under the advert do not reach the game";
    auto* label = object("AdLabel")->getComponent<eng::ui::Text>();
    EXPECT_NE(label->text.find("TEST ADVERT"), std::string::npos);
    EXPECT_NE(object("AdCountdown")->getComponent<eng::ui::Text>()->text.find("Reward in 5 s"),
              std::string::npos);
    engine->time().setTimeScale(0); // a paused game does not stop the advert's clock
    play(5);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(eng::system<eng::ui::UiSystem>()->clickByName("AdCloseButton"));
    play(0.2f);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(object("AdFullScreen"), nullptr);
    EXPECT_FALSE(engine->app().audioPaused());
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    EXPECT_TRUE(eng::input().cursorLocked()) << "the game's cursor comes back";
    EXPECT_FALSE(eng::input().cursorVisible());
    EXPECT_FALSE(eng::input().keysAndGamepadBlocked());
    EXPECT_NE(object("AdBanner1"), nullptr) << "the banner stays";
}

TEST_F(ServicesTest, AMouseCapturedUnderAFullScreenAdvertStaysCapturedWhenItCloses) {
    start();
    ads::MaxSdk& max = services->maxSdk();
    max.loadInterstitial(kInterUnit);
    play(1);
    eng::input().setCursorLocked(false); // a menu's loading bar
    eng::input().setCursorVisible(true);
    max.showInterstitial(kInterUnit);
    play(0.2f);
    ASSERT_NE(object("AdFullScreen"), nullptr);
    eng::input().setCursorLocked(true); // the shift starts under the advert
    eng::input().setCursorVisible(false);
    play(0.2f);
    EXPECT_FALSE(eng::input().cursorLocked()) << "still free for the close button";
    play(6);
    ASSERT_TRUE(eng::system<eng::ui::UiSystem>()->clickByName("AdCloseButton"));
    play(0.2f);
    EXPECT_TRUE(eng::input().cursorLocked()) << "the shift's look works once the advert is gone";
    EXPECT_FALSE(eng::input().cursorVisible());
}

TEST_F(ServicesTest, TheOverlaySurvivesSceneLoads) {
    start();
    engine->world().clearScene(); // what a scene load does to the objects that do not survive it
    services->maxSdk().createBanner(kBannerUnit, ads::MaxBannerPosition::TopCenter);
    services->maxSdk().showBanner(kBannerUnit);
    play(1);
    EXPECT_NE(object("AdBanner1"), nullptr);
}

} // namespace
