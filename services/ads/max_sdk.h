#pragma once

#include <string>

#include "services/ads/max_types.h"
#include "services/core/sdk_event.h"

namespace svc::ads {

// The events of one ad format. They are raised for every ad unit of the format, on the SDK's own
// thread: a handler that touches the game must hand its work to the main thread.
struct MaxAdEvents {
    SdkEvent<std::string, MaxAdInfo> onAdLoadedEvent;
    SdkEvent<std::string, MaxErrorInfo> onAdLoadFailedEvent;
    SdkEvent<std::string, MaxAdInfo> onAdDisplayedEvent;
    SdkEvent<std::string, MaxErrorInfo, MaxAdInfo> onAdDisplayFailedEvent;
    SdkEvent<std::string, MaxAdInfo> onAdClickedEvent;
    SdkEvent<std::string, MaxAdInfo> onAdHiddenEvent;
    SdkEvent<std::string, MaxAdInfo> onAdRevenuePaidEvent;
    SdkEvent<std::string, MaxReward, MaxAdInfo> onAdReceivedRewardEvent; // rewarded adverts only
};

// The ad-mediation SDK as the game uses it: consent and key, initialisation, and per ad unit the
// banners, the medium rectangle, interstitials, rewarded and app-open adverts. Calls are made on
// the main thread; events arrive on the SDK's thread.
class MaxSdk {
public:
    virtual ~MaxSdk() = default;

    virtual void setHasUserConsent(bool consent) = 0;
    virtual void setSdkKey(const std::string& key) = 0;
    virtual void initializeSdk() = 0;
    virtual bool isInitialized() const = 0;
    SdkEvent<MaxSdkConfiguration> onSdkInitializedEvent;

    MaxAdEvents banner, mrec, interstitial, rewarded, appOpen;

    // Creating a banner starts loading it; it stays hidden until shown.
    virtual void createBanner(const std::string& adUnitId, MaxBannerPosition position) = 0;
    virtual void setBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void setBannerBackgroundColor(const std::string& adUnitId, MaxColor color) = 0;
    virtual void setBannerWidth(const std::string& adUnitId, float widthDp) = 0;
    virtual void showBanner(const std::string& adUnitId) = 0;
    virtual void hideBanner(const std::string& adUnitId) = 0;
    virtual void updateBannerPosition(const std::string& adUnitId, MaxBannerPosition position) = 0;
    virtual void destroyBanner(const std::string& adUnitId) = 0;

    virtual void createMRec(const std::string& adUnitId, MaxAdViewPosition position) = 0;
    virtual void showMRec(const std::string& adUnitId) = 0;
    virtual void hideMRec(const std::string& adUnitId) = 0;
    virtual void updateMRecPosition(const std::string& adUnitId, MaxAdViewPosition position) = 0;

    virtual void loadInterstitial(const std::string& adUnitId) = 0;
    virtual bool isInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void showInterstitial(const std::string& adUnitId) = 0;

    virtual void loadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool isRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void showRewardedAd(const std::string& adUnitId) = 0;

    virtual void loadAppOpenAd(const std::string& adUnitId) = 0;
    virtual bool isAppOpenAdReady(const std::string& adUnitId) const = 0;
    virtual void showAppOpenAd(const std::string& adUnitId) = 0;
};

} // namespace svc::ads
