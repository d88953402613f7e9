#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "services/ads/mobile_ads.h"
#include "services/ads/mobile_ads_core.h"

namespace svc::ads {

class SimulatedBannerView : public BannerView, public std::enable_shared_from_this<SimulatedBannerView> {
public:
    static std::shared_ptr<SimulatedBannerView>
    create(std::shared_ptr<MobileAdsCore> core, std::string adUnitId, AdSize size, AdPosition position);
    ~SimulatedBannerView() override;

    void loadAd(const AdRequest& request) override;
    void show() override;
    void hide() override;
    void setPosition(AdPosition position) override;
    void destroy() override;

private:
    SimulatedBannerView(std::shared_ptr<MobileAdsCore> core, std::string adUnitId)
        : core_(core), adUnitId_(std::move(adUnitId)) {}
    void startLoad();
    void finishLoad(MobileAdsCore& core);
    // The network loads again by itself: after a failure, later each time; a shown advert, every
    // refresh interval. With the lock held.
    void scheduleReload(MobileAdsCore& core, double delay);
    void reloadDue(unsigned timer);
    // With the lock held: the view on the screen as it stands; true for a first impression.
    bool sync(MobileAdsCore& core);
    void postImpression(MobileAdsCore& core);

    std::weak_ptr<MobileAdsCore> core_;
    const std::string adUnitId_;
    std::mutex mutex_;
    BannerSpec spec_;
    int overlayId_ = 0;
    bool loading_ = false, loaded_ = false, hidden_ = false, paid_ = false, destroyed_ = false;
    int failures_ = 0;   // failed loads in a row
    unsigned timer_ = 0; // numbers the reloads scheduled: only the latest is carried out
};

} // namespace svc::ads
