/*
 * Fetches the remote switches, copies them into the component's fields and then starts the
 * adverts. onStart launches a routine that waits for the services core, registers a completion
 * listener and requests the configuration. The listener leads to OnRemoteConfigFetched, which
 * fills the fields first and calls the ad manager last, because the ad set-up depends on them. The
 * listener's handle is kept so that onDestroy can remove it.
 */
#include "game/AdsScripts/RemoteConfigurationSetting.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "game/AdsScripts/Ads_Manager.h"
#include "services/runtime/services.h"

using svc::remoteconfig::ConfigOrigin;

// The quoted names repeat the members' spelling exactly, and the same texts serve as keys in
// OnRemoteConfigFetched. Correcting a spelling in one place only would break the match.
SN_REGISTER_COMPONENT(RemoteConfigurationSetting, eng::Component) {
    r.field("adsManager", &RemoteConfigurationSetting::adsManager);
    r.field("GameplayAdsDealy", &RemoteConfigurationSetting::GameplayAdsDealy);
    r.field("DisableAdmobAds", &RemoteConfigurationSetting::DisableAdmobAds);
    r.field("AdmobAppOpen", &RemoteConfigurationSetting::AdmobAppOpen);
    r.field("AdBanner", &RemoteConfigurationSetting::AdBanner);
    r.field("AdBannerAdaptive", &RemoteConfigurationSetting::AdBannerAdaptive);
    r.field("AdBanner2", &RemoteConfigurationSetting::AdBanner2);
    r.field("AdMrec", &RemoteConfigurationSetting::AdMrec);
    r.field("AdInter", &RemoteConfigurationSetting::AdInter);
    r.field("AdAppopen", &RemoteConfigurationSetting::AdAppopen);
    r.field("InGameAppOpen", &RemoteConfigurationSetting::InGameAppOpen);
    r.field("FirstAppOpen", &RemoteConfigurationSetting::FirstAppOpen);
    r.field("showappopen", &RemoteConfigurationSetting::showappopen);
    r.field("doubleAppOpen", &RemoteConfigurationSetting::doubleAppOpen);
    r.field("thirdAppOpen", &RemoteConfigurationSetting::thirdAppOpen);
    r.field("AdmobIntertital", &RemoteConfigurationSetting::AdmobIntertital);
    r.field("AdmobIntertital1", &RemoteConfigurationSetting::AdmobIntertital1);
    r.field("AdmobIntertital2", &RemoteConfigurationSetting::AdmobIntertital2);
    r.field("AdmobIntertital3", &RemoteConfigurationSetting::AdmobIntertital3);
    r.field("AdmobIntertital4", &RemoteConfigurationSetting::AdmobIntertital4);
    r.field("AdmobIntertital5", &RemoteConfigurationSetting::AdmobIntertital5);
    r.field("privacyLink", &RemoteConfigurationSetting::privacyLink);
    r.field("moreGamesLink", &RemoteConfigurationSetting::moreGamesLink);
    r.field("rateUsLink", &RemoteConfigurationSetting::rateUsLink);
    r.field("secondInterstitial", &RemoteConfigurationSetting::secondInterstitial);
    r.field("manyPanel", &RemoteConfigurationSetting::manyPanel);
}

void RemoteConfigurationSetting::onStart() {
    // Set before the routine starts, so the component can already be reached while the fetch is
    // under way.
    instance = this;
    startRoutine(startUp());
}

void RemoteConfigurationSetting::onDestroy() {
    // 0 means that no listener is registered, as when the component goes before startUp gets that
    // far. Setting it back to 0 afterwards keeps a second call from removing the same handle.
    if (fetchListener_ == 0) return;
    if (svc::Services* services = svc::Services::current())
        services->remoteConfig().removeFetchCompletedListener(fetchListener_);
    fetchListener_ = 0;
}

// Runs beside the splash from its first frame: neither waits for nor reads the player's consent.
eng::Routine RemoteConfigurationSetting::startUp() {
    svc::Services* services = svc::Services::current();
    if (!services) {
        eng::Log::warning(
            "RemoteConfigurationSetting: no game services, the remote configuration is not fetched");
        co_return;
    }
    auto init = services->core().initializeAsync();
    // Polls once per frame, so the game keeps running meanwhile. A failed initialization is only
    // logged below, and the fetch is still attempted.
    while (!init->isDone())
        co_await eng::NextFrame{};
    if (init->succeeded())
        eng::Log::info("Game services core initialized.");
    else
        eng::Log::error("Game services core failed to initialize: " + init->error());

    // Looked up again because frames may have passed since the first lookup and the services may
    // have gone in the meantime.
    services = svc::Services::current();
    if (!services) co_return;
    auto& remote = services->remoteConfig();
    // Registered before fetchConfigs so that a quick completion is not missed. The callback tests
    // its reference first, since the event may arrive after the component has been destroyed.
    fetchListener_ = remote.addFetchCompletedListener([self = eng::Ref<RemoteConfigurationSetting>(this)](
                                                          const svc::remoteconfig::ConfigResponse& response) {
        if (self) self->OnRemoteConfigFetched(response);
    });
    // Empty UserAttributes and AppAttributes: the game sends no attributes of its own.
    remote.fetchConfigs({}, {});
}

void RemoteConfigurationSetting::OnRemoteConfigFetched(
    const svc::remoteconfig::ConfigResponse& configResponse) {
    // The origin changes only the log line; values from all three origins are applied in the same
    // way below.
    switch (configResponse.requestOrigin) {
    case ConfigOrigin::Remote:
        eng::Log::info("Using remote configuration values.");
        break;
    case ConfigOrigin::Cached:
        eng::Log::info("Using cached configuration values.");
        break;
    case ConfigOrigin::Default:
        eng::Log::info("Using default configuration values.");
        break;
    }

    svc::Services* services = svc::Services::current();
    if (!services) return;
    const svc::remoteconfig::RuntimeConfig& config = services->remoteConfig().appConfig();
    // Each read overwrites its field, so a missing key gives the fallback written here, not the
    // value the field had before. GameplayAdsDealy, for example, starts at 80 but becomes 0 when
    // the fetched configuration lacks it.
    GameplayAdsDealy = config.getInt("GameplayAdsDealy", 0);
    AdmobAppOpen = config.getBool("AdmobAppOpen", false);
    DisableAdmobAds = config.getBool("DisableAdmobAds", false);
    AdBanner = config.getBool("AdBanner", false);
    AdBannerAdaptive = config.getBool("AdBannerAdaptive", false);
    AdBanner2 = config.getBool("AdBanner2", false);
    AdMrec = config.getBool("AdMrec", false);
    AdInter = config.getBool("AdInter", false);
    AdAppopen = config.getBool("AdAppopen", false);
    InGameAppOpen = config.getBool("InGameAppOpen", false);
    FirstAppOpen = config.getBool("FirstAppOpen", false);
    showappopen = config.getBool("showappopen", false);
    doubleAppOpen = config.getBool("doubleAppOpen", false);
    thirdAppOpen = config.getBool("thirdAppOpen", false);
    AdmobIntertital = config.getBool("AdmobIntertital", false);
    AdmobIntertital1 = config.getBool("AdmobIntertital1", false);
    AdmobIntertital2 = config.getBool("AdmobIntertital2", false);
    AdmobIntertital3 = config.getBool("AdmobIntertital3", false);
    AdmobIntertital4 = config.getBool("AdmobIntertital4", false);
    AdmobIntertital5 = config.getBool("AdmobIntertital5", false);
    secondInterstitial = config.getBool("secondInterstitial", false);
    manyPanel = config.getBool("manyPanel", false);
    privacyLink = config.getString("privacyLink", "");
    moreGamesLink = config.getString("moreGamesLink", "");
    rateUsLink = config.getString("rateUsLink", "");

    if (Ads_Manager* ads = adsManager.get()) {
        // Must be set before InitializeMaxlovin, whose later OnSdkInitialized reads it to decide
        // whether to set up the app-open format. DisableAdmobAds wins: with both switches true the
        // result is false, and the mediation network takes the format.
        ads->isAdmobAppOpen = !DisableAdmobAds && AdmobAppOpen;
        ads->InitializeMaxlovin();
    } else {
        // The fields are filled by now, but neither ad network is started from here.
        eng::Log::warning("RemoteConfigurationSetting: adsManager missing!");
    }

    eng::Log::info("Fetched value for 'someKey': " + config.getString("someKey", "defaultValue"));
}
