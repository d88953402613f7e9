#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "services/ads/ad_format.h"
#include "services/ads/ad_profile.h"
#include "services/ads/max_sdk.h"
#include "services/core/screen_overlay.h"
#include "services/core/sdk_thread.h"

namespace eng {
class Application;
}

namespace svc::ads {

// The mediation SDK in test mode: every ad unit answers as the profile's "max" network says, after
// its latency, on the SDK's own thread. Loads fail with NoNetwork while the device is offline, and
// with InvalidAdUnitId for a unit the profile does not serve or one of another format.
// Adverts are drawn on the screen overlay; a rewarded advert pays only once its countdown has run
// to the end. Banners and medium rectangles refresh while shown and retry a failed load, raising
// their loaded, failed and revenue events as they do; a failed refresh leaves the advert shown. Nothing of
// the SDK key or the ad unit identifiers goes to the log.
class SimulatedMaxSdk : public MaxSdk {
public:
    SimulatedMaxSdk(NetworkProfile profile, ScreenOverlay& overlay, eng::Application* app = nullptr);
    ~SimulatedMaxSdk() override;

    SdkThread& thread() { return thread_; }
    bool hasUserConsent() const;

    void setHasUserConsent(bool consent) override;
    void setSdkKey(const std::string& key) override;
    void initializeSdk() override;
    bool isInitialized() const override;

    void createBanner(const std::string& adUnitId, MaxBannerPosition position) override;
    void setBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value) override;
    void setBannerBackgroundColor(const std::string& adUnitId, MaxColor color) override;
    void setBannerWidth(const std::string& adUnitId, float widthDp) override;
    void showBanner(const std::string& adUnitId) override { setViewShown(adUnitId, AdFormat::Banner, true); }
    void hideBanner(const std::string& adUnitId) override { setViewShown(adUnitId, AdFormat::Banner, false); }
    void updateBannerPosition(const std::string& adUnitId, MaxBannerPosition position) override;
    void destroyBanner(const std::string& adUnitId) override { destroyView(adUnitId); }

    void createMRec(const std::string& adUnitId, MaxAdViewPosition position) override;
    void showMRec(const std::string& adUnitId) override { setViewShown(adUnitId, AdFormat::MRec, true); }
    void hideMRec(const std::string& adUnitId) override { setViewShown(adUnitId, AdFormat::MRec, false); }
    void updateMRecPosition(const std::string& adUnitId, MaxAdViewPosition position) override;

    void loadInterstitial(const std::string& id) override { load(id, AdFormat::Interstitial); }
    bool isInterstitialReady(const std::string& id) const override {
        return isReady(id, AdFormat::Interstitial);
    }
    void showInterstitial(const std::string& id) override { show(id, AdFormat::Interstitial); }
    void loadRewardedAd(const std::string& id) override { load(id, AdFormat::Rewarded); }
    bool isRewardedAdReady(const std::string& id) const override { return isReady(id, AdFormat::Rewarded); }
    void showRewardedAd(const std::string& id) override { show(id, AdFormat::Rewarded); }
    void loadAppOpenAd(const std::string& id) override { load(id, AdFormat::AppOpen); }
    bool isAppOpenAdReady(const std::string& id) const override { return isReady(id, AdFormat::AppOpen); }
    void showAppOpenAd(const std::string& id) override { show(id, AdFormat::AppOpen); }

private:
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        bool loading = false, loaded = false;
        int attempts = 0;
        int failures = 0;        // failed loads in a row
        unsigned long timer = 0; // the refresh or retry now waiting; 0: none
        // banners and medium rectangles
        int overlayId = 0;
        BannerSpec spec;
        bool shown = false, paid = false;
    };
    MaxAdEvents& events(AdFormat format);
    MaxAdInfo info(const std::string& adUnitId, AdFormat format) const;
    bool online() const;
    Unit& unit(const std::string& adUnitId, AdFormat format); // with the lock held
    void createView(const std::string& adUnitId, AdFormat format, MaxBannerPosition position);
    void editView(const std::string& adUnitId, const std::function<void(BannerSpec&)>& edit);
    void setViewShown(const std::string& adUnitId, AdFormat format, bool shown);
    void destroyView(const std::string& adUnitId);
    // With the lock held: puts the view on the overlay as it now stands; true when it has just
    // become visible for a load that has not paid yet.
    bool syncView(Unit& u);
    void load(const std::string& adUnitId, AdFormat format);
    void wrongFormat(const std::string& adUnitId, AdFormat format); // raises its load failure
    void finishLoad(const std::string& adUnitId);
    // Banners and medium rectangles load again by themselves: a failed load after the profile's
    // growing retry delay, a shown advert every refresh interval. With the lock held.
    void scheduleReload(const std::string& adUnitId, Unit& u, double delay);
    void reloadDue(const std::string& adUnitId, unsigned long timer);
    bool isReady(const std::string& adUnitId, AdFormat format) const;
    void show(const std::string& adUnitId, AdFormat format);
    void displayFailed(const std::string& adUnitId, AdFormat format, MaxErrorCode code, std::string message);

    const NetworkProfile profile_;
    ScreenOverlay& overlay_;
    eng::Application* app_;
    mutable std::mutex mutex_;
    bool consent_ = false, initialized_ = false;
    std::string sdkKey_;
    std::map<std::string, Unit> units_;
    unsigned long nextTimer_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0); // overlay callbacks test it
    SdkThread thread_;
};

} // namespace svc::ads
