/*
 * Declares the full-screen advert, whose two flags settle whether it can still be shown. A
 * shared_ptr must own it before show is called, because its events are posted through
 * weak_from_this.
 */
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "services/ads/ad_format.h"
#include "services/ads/mobile_ads.h"
#include "services/ads/mobile_ads_core.h"

namespace svc::ads {

// A loaded interstitial or app-open advert of the simulated ad SDK.
class SimulatedFullScreenAd : public FullScreenAd,
                              public std::enable_shared_from_this<SimulatedFullScreenAd> {
public:
    SimulatedFullScreenAd(std::weak_ptr<MobileAdsCore> core, std::string adUnitId, AdFormat format)
        : core_(core), adUnitId_(std::move(adUnitId)), format_(format) {}

    bool canShowAd() const override { return !shown_ && !destroyed_; }
    void show() override;
    void destroy() override { destroyed_ = true; }

private:
    void post(MobileAdsCore& core, std::function<void(SimulatedFullScreenAd&)> event);

    std::weak_ptr<MobileAdsCore> core_;
    const std::string adUnitId_;
    const AdFormat format_;
    // Atomic because the game's calls set the flags while jobs on the SDK's thread read
    // destroyed_.
    std::atomic<bool> shown_ = false, destroyed_ = false;
};

} // namespace svc::ads
