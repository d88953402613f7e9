#pragma once

#include <string>

#include "engine/core/component.h"

class Ads_Manager;

namespace svc::remoteconfig {
struct ConfigResponse;
}

// Fetches the game's remote switches once per run, copies them into the fields of the same names
// and then starts both ad networks through the ad manager. It lives on the ad manager's object,
// which survives scene loads, so the menu and the shift can read it after the splash is gone.
// Until the first fetch completes every reader sees the values below.
class RemoteConfigurationSetting : public eng::Component {
public:
    SN_COMPONENT(RemoteConfigurationSetting)

    // Sent with the fetch; the game has no attributes of its own to send.
    struct UserAttributes {};
    struct AppAttributes {};

    eng::Ref<Ads_Manager> adsManager;

    // Set on the component's first frame; never cleared. Test it before use.
    static inline eng::Ref<RemoteConfigurationSetting> instance;

    int GameplayAdsDealy = 80;
    bool DisableAdmobAds = false;
    bool AdmobAppOpen = false;
    bool AdBanner = false;
    bool AdBannerAdaptive = false;
    bool AdBanner2 = false;
    bool AdMrec = false;
    bool AdInter = false;
    bool AdAppopen = false;
    bool InGameAppOpen = false;
    bool FirstAppOpen = false;
    bool showappopen = false;
    bool doubleAppOpen = false;
    bool thirdAppOpen = false;
    bool AdmobIntertital = false;
    bool AdmobIntertital1 = false;
    bool AdmobIntertital2 = false;
    bool AdmobIntertital3 = false;
    bool AdmobIntertital4 = false;
    bool AdmobIntertital5 = false;
    std::string privacyLink;
    std::string moreGamesLink;
    std::string rateUsLink;
    bool secondInterstitial = false;
    bool manyPanel = false;

    void onStart() override;
    void onDestroy() override;

    // The handler of the service's fetch-completion event.
    void OnRemoteConfigFetched(const svc::remoteconfig::ConfigResponse& configResponse);

private:
    eng::Routine startUp();

    int fetchListener_ = 0;
};
