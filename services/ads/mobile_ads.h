#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/ads/mobile_ads_types.h"
#include "services/core/sdk_event.h"

namespace svc::ads {

// The events every advert of this SDK raises, on the SDK's own thread.
struct AdViewEvents {
    SdkEvent<AdValue> onAdPaid;
    SdkEvent<> onAdImpressionRecorded;
    SdkEvent<> onAdClicked;
    SdkEvent<> onAdFullScreenContentOpened;
    SdkEvent<> onAdFullScreenContentClosed;
};

// A banner view of one ad unit, size and position. Created visible; loading fills it.
class BannerView : public AdViewEvents {
public:
    virtual ~BannerView() = default;
    SdkEvent<> onBannerAdLoaded;
    SdkEvent<LoadAdError> onBannerAdLoadFailed;

    virtual void loadAd(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void setPosition(AdPosition position) = 0;
    // Takes it off the screen for good; it raises no further events.
    virtual void destroy() = 0;
};

// A loaded interstitial or app-open advert; each shows once.
class FullScreenAd : public AdViewEvents {
public:
    virtual ~FullScreenAd() = default;
    SdkEvent<AdError> onAdFullScreenContentFailed;

    virtual bool canShowAd() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;
};
using InterstitialAd = FullScreenAd;
using AppOpenAd = FullScreenAd;

// The completion of a load: the advert, or the error (one of the two is set).
using FullScreenAdLoadCallback =
    std::function<void(std::shared_ptr<FullScreenAd>, std::optional<LoadAdError>)>;

// The ad SDK as the game uses it. Calls are made on the main thread; completions and events
// arrive on the SDK's thread. Adverts must not outlive the SDK that made them.
class MobileAds {
public:
    virtual ~MobileAds() = default;
    virtual void initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    virtual std::shared_ptr<BannerView> createBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual void loadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                    FullScreenAdLoadCallback onLoaded) = 0;
    virtual void loadAppOpenAd(const std::string& adUnitId, const AdRequest& request,
                               FullScreenAdLoadCallback onLoaded) = 0;
};

} // namespace svc::ads
