/*
 * Stands in for an ad network by answering each request from a profile. Initialisation and
 * full-screen loads become jobs on the core's thread, delayed by the profile's latency, and each
 * job hands its result to the caller's callback. The core carries the profile and the thread, and
 * is passed on to the banners and adverts made here.
 */
#include "services/ads/simulated_mobile_ads.h"

#include "services/ads/simulated_banner_view.h"
#include "services/ads/simulated_full_screen_ad.h"

namespace svc::ads {

SimulatedMobileAds::SimulatedMobileAds(NetworkProfile profile, ScreenOverlay& overlay, eng::Application* app)
    : core_(std::make_shared<MobileAdsCore>(std::move(profile), overlay, app)) {}

SimulatedMobileAds::~SimulatedMobileAds() {
    // Queued jobs hold a bare pointer to the core, so the thread has to stop before core_ gives up
    // its reference.
    core_->thread.stop();
}

void SimulatedMobileAds::initialize(std::function<void(const InitializationStatus&)> onComplete) {
    // A shared pointer in the job would make the core's own queue keep the core alive.
    MobileAdsCore* core = core_.get();
    core_->thread.post(
        [core, onComplete = std::move(onComplete)] {
            InitializationStatus status;
            // Every adapter reports the same latency in whole milliseconds: 0.25 s becomes 250.
            for (const AdapterProfile& a : core->profile.adapters)
                status.adapterStatusMap.emplace_back(
                    a.className,
                    AdapterStatus{a.ready ? AdapterState::Ready : AdapterState::NotReady, a.description,
                                  static_cast<int>(core->profile.initLatency * 1000)});
            if (onComplete) onComplete(status);
        },
        core_->profile.initLatency);
}

std::shared_ptr<BannerView> SimulatedMobileAds::createBannerView(const std::string& adUnitId, AdSize size,
                                                                 AdPosition position) {
    return SimulatedBannerView::create(core_, adUnitId, size, position);
}

void SimulatedMobileAds::loadInterstitialAd(const std::string& adUnitId, const AdRequest&,
                                            FullScreenAdLoadCallback onLoaded) {
    loadFullScreen(adUnitId, AdFormat::Interstitial, std::move(onLoaded));
}

void SimulatedMobileAds::loadAppOpenAd(const std::string& adUnitId, const AdRequest&,
                                       FullScreenAdLoadCallback onLoaded) {
    loadFullScreen(adUnitId, AdFormat::AppOpen, std::move(onLoaded));
}

void SimulatedMobileAds::loadFullScreen(const std::string& adUnitId, AdFormat format,
                                        FullScreenAdLoadCallback onLoaded) {
    // The advert keeps a weak reference because its caller may hold it longer than this object
    // lives.
    std::weak_ptr<MobileAdsCore> weak = core_;
    MobileAdsCore* core = core_.get();
    core_->thread.post(
        [weak, core, adUnitId, format, onLoaded = std::move(onLoaded)] {
            if (!onLoaded) return;
            // The callback gets either a null advert with an error or an advert with no error.
            if (auto error = core->nextLoad(adUnitId)) return onLoaded(nullptr, error);
            onLoaded(std::make_shared<SimulatedFullScreenAd>(weak, adUnitId, format), std::nullopt);
        },
        core_->profile.unit(adUnitId).latency);
}

} // namespace svc::ads
