#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "services/ads/max_sdk.h"
#include "services/ads/mobile_ads.h"
#include "services/analytics/analytics.h"
#include "services/android/android_bridge.h"
#include "services/attribution/attribution.h"
#include "services/core/screen_overlay.h"
#include "services/remoteconfig/game_services_core.h"
#include "services/remoteconfig/remote_config_service.h"

namespace eng {
class Engine;
class Prefs;
} // namespace eng

namespace svc {

namespace adview {
class AdOverlayView;
}
namespace ads {
class SimulatedMaxSdk;
class SimulatedMobileAds;
} // namespace ads
namespace remoteconfig {
class RemoteConfig;
}

struct ServicesConfig {
    std::filesystem::path dataDir;                       // where the cache and the event files go
    std::optional<std::string> remoteConfigUrl;          // --remote-config, over the settings
    std::optional<std::filesystem::path> adsProfileFile; // --ads-profile, over the settings
};

// Every outside service of the running game, made from assets/data/services.json and the command
// line. The game reaches them through Services::current() and their interfaces only. Made after
// the engine and gone before it.
//
// Files in the data folder: remote-config-cache.json (the last good configuration),
// analytics.jsonl and attribution.jsonl (one event per line; their older lines in analytics.1.jsonl
// and attribution.1.jsonl).
class Services {
public:
    Services(eng::Engine& engine, ServicesConfig config);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    static Services* current();

    remoteconfig::GameServicesCore& core() { return *core_; }
    remoteconfig::RemoteConfigService& remoteConfig();
    ads::MaxSdk& maxSdk();
    ads::MobileAds& mobileAds();
    analytics::Analytics& analytics() { return *analytics_; }
    attribution::Attribution& attribution() { return *attribution_; }
    android::AndroidBridge& android() { return *android_; }
    ScreenOverlay& overlay() { return overlay_; }
    // Shown when a change to the player's preferences could not be saved.
    static constexpr const char* kNotSavedNote = "Progress could not be saved";

    // For tests: the remote configuration's own implementation.
    remoteconfig::RemoteConfig& remoteConfigImpl() { return *remoteConfig_; }
    // For tests: another bridge in place of the desktop's, such as one that records the intents.
    void setAndroidBridge(std::unique_ptr<android::AndroidBridge> bridge) { android_ = std::move(bridge); }
    // Waits until every SDK thread and the fetch thread has nothing due; false on a time-out.
    bool waitIdle();

private:
    ScreenOverlay overlay_;
    std::unique_ptr<analytics::Analytics> analytics_;
    std::unique_ptr<attribution::Attribution> attribution_;
    std::unique_ptr<remoteconfig::GameServicesCore> core_;
    std::unique_ptr<remoteconfig::RemoteConfig> remoteConfig_;
    std::unique_ptr<ads::SimulatedMaxSdk> max_;
    std::unique_ptr<ads::SimulatedMobileAds> mobileAds_;
    std::unique_ptr<android::AndroidBridge> android_;
    adview::AdOverlayView* view_ = nullptr;
    eng::Prefs* prefs_ = nullptr;
};

} // namespace svc
