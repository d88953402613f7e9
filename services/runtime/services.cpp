/*
 * Builds the game's services from the settings asset and the caller's config, connects them to the
 * engine, and takes them down again. The constructor reads the settings first, since the remote
 * configuration and the ad profile depend on them; the two ad SDKs, the Android bridge and the
 * view share overlay_. Unusable settings or ad profiles are logged and replaced, so they do not
 * stop the start. One instance at a time is reachable through current().
 */
#include "services/runtime/services.h"

#include <variant>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "services/ads/ad_profile.h"
#include "services/ads/simulated_max_sdk.h"
#include "services/ads/simulated_mobile_ads.h"
#include "services/adview/ad_overlay_view.h"
#include "services/analytics/json_lines_analytics.h"
#include "services/android/desktop_android_bridge.h"
#include "services/attribution/json_lines_attribution.h"
#include "services/remoteconfig/config_source.h"
#include "services/remoteconfig/local_game_services.h"
#include "services/remoteconfig/remote_config.h"
#include "services/runtime/service_settings.h"

namespace svc {

namespace {

// Set as the constructor's last step, so a construction that throws leaves it null.
Services* g_current = nullptr;

// problem stays empty on success; otherwise it holds the reason, which the constructor also passes
// on to LocalGameServices.
ServiceSettings readSettings(std::string& problem) {
    std::string text;
    try {
        text = eng::Assets::readText(ServiceSettings::kAsset);
    } catch (const std::exception& e) {
        problem = "the settings cannot be read: " + std::string(e.what());
        eng::Log::error("Services: " + problem + "; using the built-in settings");
        return {};
    }
    auto parsed = parseServiceSettings(text);
    if (auto* error = std::get_if<std::string>(&parsed)) {
        problem = "assets/" + std::string(ServiceSettings::kAsset) + ": " + *error;
        eng::Log::error("Services: " + problem + "; using the built-in settings");
        return {};
    }
    return std::get<ServiceSettings>(parsed);
}

// A file given by the caller takes the place of the asset, and both are held to the same size
// limit. A failed read and a failed parse end alike, in a profile without ads.
ads::AdProfile readAdProfile(const std::optional<std::filesystem::path>& file, const std::string& asset) {
    std::string text, where;
    try {
        if (file) {
            where = file->string();
            const auto bytes = eng::Assets::readFile(*file, where, ads::kMaxAdProfileBytes);
            text.assign(bytes.begin(), bytes.end());
        } else {
            where = "assets/" + asset;
            text = eng::Assets::readText(asset, ads::kMaxAdProfileBytes);
        }
    } catch (const std::exception& e) {
        eng::Log::error("Ad profile " + where + " cannot be used (" + e.what() +
                        "): the ad networks fill nothing in this run");
        return ads::AdProfile::noFill();
    }
    auto parsed = ads::parseAdProfile(text);
    if (auto* error = std::get_if<std::string>(&parsed)) {
        eng::Log::error("Ad profile " + where + " cannot be used (" + *error +
                        "): the ad networks fill nothing in this run");
        return ads::AdProfile::noFill();
    }
    return std::get<ads::AdProfile>(parsed);
}

} // namespace

Services::Services(eng::Engine& engine, ServicesConfig config) : overlay_(&engine.app()) {
    // Checked before any service is made, so a second instance opens none of the first one's
    // files.
    if (g_current) throw std::logic_error("only one set of services may run at a time");
    std::string settingsProblem;
    const ServiceSettings settings = readSettings(settingsProblem);
    const std::filesystem::path& data = config.dataDir;

    analytics_ = std::make_unique<analytics::JsonLinesAnalytics>(data / "analytics.jsonl", engine.clock());
    attribution_ =
        std::make_unique<attribution::JsonLinesAttribution>(data / "attribution.jsonl", engine.clock());
    core_ = std::make_unique<remoteconfig::LocalGameServices>(engine.mainThread(), settingsProblem);

    remoteconfig::RemoteConfigOptions options;
    // A URL in the caller's config wins over the one in the settings; the time-out and the key
    // types still come from the settings.
    options.url = config.remoteConfigUrl.value_or(settings.remoteConfigUrl);
    options.timeoutSeconds = settings.timeoutSeconds;
    options.schema = settings.keys;
    options.cacheFile = data / "remote-config-cache.json";
    eng::Log::debug("Remote configuration from " + remoteconfig::describeUrl(options.url));
    remoteConfig_ =
        std::make_unique<remoteconfig::RemoteConfig>(std::move(options), engine.mainThread(), engine.app());

    const ads::AdProfile profile = readAdProfile(config.adsProfileFile, settings.adsProfile);
    max_ = std::make_unique<ads::SimulatedMaxSdk>(profile.max, overlay_, &engine.app());
    mobileAds_ = std::make_unique<ads::SimulatedMobileAds>(profile.admob, overlay_, &engine.app());
    android_ = std::make_unique<android::DesktopAndroidBridge>(engine.app(), &overlay_);

    view_ = adview::AdOverlayView::create(overlay_);
    // Each frame passes its real time to both SDK threads, so their clocks follow the view's
    // frames. The callback holds this, so the view must not run it after the services are gone.
    view_->onFrame = [this](double realTime, float) {
        max_->thread().setTime(realTime);
        mobileAds_->thread().setTime(realTime);
    };
    // The store keeps what could not be written for the session; the player is told it will not last.
    prefs_ = &engine.prefs();
    // This callback holds this as well, which is why the destructor replaces it with an empty one
    // first.
    prefs_->setNotSavedListener([this] { overlay_.showNote(kNotSavedNote); });
    g_current = this;
}

Services::~Services() {
    prefs_->setNotSavedListener({});
    g_current = nullptr;
    // The view is detached just while an engine exists, as the services may be destroyed after it.
    if (view_ && eng::Engine::exists()) view_->detach();
    // The SDK threads stop before anything their jobs use goes.
    max_->thread().stop();
    mobileAds_->thread().stop();
}

// Null before the constructor has finished and again once destruction has begun.
Services* Services::current() {
    return g_current;
}

remoteconfig::RemoteConfigService& Services::remoteConfig() {
    return *remoteConfig_;
}
ads::MaxSdk& Services::maxSdk() {
    return *max_;
}
ads::MobileAds& Services::mobileAds() {
    return *mobileAds_;
}

// Waits for one after the other; a false result ends it there, and those that follow are not
// waited for. Fetch completions may still be queued for the main thread afterwards, so appConfig()
// can hold the earlier values until that queue runs.
bool Services::waitIdle() {
    return max_->thread().waitIdle() && mobileAds_->thread().waitIdle() && remoteConfig_->waitForFetches();
}

} // namespace svc
