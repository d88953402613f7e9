#pragma once

#include <memory>

#include "services/ads/ad_format.h"
#include "services/ads/ad_profile.h"
#include "services/ads/mobile_ads.h"
#include "services/ads/mobile_ads_core.h"

namespace svc::ads {

// The ad SDK in test mode: initialisation reports the profile's "admob" adapters, and every ad unit
// answers as the profile says, after its latency, on the SDK's own thread; loads fail with a
// network error while the device is offline. Adverts are drawn on the screen overlay.
class SimulatedMobileAds : public MobileAds {
public:
    SimulatedMobileAds(NetworkProfile profile, ScreenOverlay& overlay, eng::Application* app = nullptr);
    // Stops the SDK's thread first, so that no job still holds the shared state.
    ~SimulatedMobileAds() override;

    SdkThread& thread() { return core_->thread; }

    void initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    std::shared_ptr<BannerView> createBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;
    void loadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                            FullScreenAdLoadCallback onLoaded) override;
    void loadAppOpenAd(const std::string& adUnitId, const AdRequest& request,
                       FullScreenAdLoadCallback onLoaded) override;

private:
    void loadFullScreen(const std::string& adUnitId, AdFormat format, FullScreenAdLoadCallback onLoaded);
    std::shared_ptr<MobileAdsCore> core_;
};

} // namespace svc::ads
