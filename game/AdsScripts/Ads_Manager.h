#pragma once

// The game's one ad manager. It lives on the splash scene's object that survives scene loads, with
// the remote configuration and the "no advert available" notice, and serves two ad networks.
//
// The class is split over several files by network:
//   Ads_Manager.cpp          its life cycle, the app-open policy, the notice, the memory gate
//   Ads_Manager_Max.cpp      the mediation network: banners, medium rectangle, interstitial,
//                            rewarded and app-open adverts
//   Ads_Manager_Admob.cpp    the second network: banner, interstitial and two app-open slots
//   Ads_Manager_Revenue.cpp  paid impressions reported to analytics and attribution
//
// The SDKs raise their events on their own threads; every handler below is handed to the engine's
// main thread before it runs, since the handlers change the time scale, delayed calls, routines,
// scene objects and the static flags, and through the reward callback the preference store and
// the menu's screens.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/object.h"
#include "engine/core/registration.h"
#include "engine/core/routine.h"
#include "services/ads/max_sdk.h"
#include "services/ads/max_types.h"
#include "services/ads/mobile_ads.h"
#include "services/ads/mobile_ads_types.h"

class RemoteConfigurationSetting;

// Load state of the second network's banner and interstitial.
enum class AdLoadingStatus { NotLoaded = 0, Loading = 1, Loaded = 2, NoInventory = 3 };
// The memory gate: devices with 1024 MB or less get no adverts of the second network.
enum class AdType { NoAds = 0, Ads = 1 };
// Scene choices of the second network's banner.
enum class BannerSize { Small = 0, Smart = 1, LeaderBoard = 2, Adaptive = 3 };
enum class BannerPos { Top = 0, TopLeft = 1, TopRight = 2, Bottom = 3, BottomLeft = 4, BottomRight = 5 };

// The second network's identifiers. The values come from the ad settings file.
struct AdmobId {
    SN_RECORD(AdmobId)

    std::string ADMOB_APP_ID;
    std::string ADMOB_BANNER_AD_ID;
    std::string ADMOB_INTERTITIAL_AD_ID;
    std::string ADMOB_AppOpen_AD_ID;
    std::string ADMOB_AppOpen_AD_ID2;
};

class Ads_Manager : public eng::Component {
public:
    SN_COMPONENT(Ads_Manager)

    // A reward paid when a rewarded advert grants it: no argument, no result.
    using RewardUserDelegate = std::function<void()>;
    using UtcTime = std::chrono::system_clock::time_point;
    using LocalTime = std::chrono::system_clock::time_point; // calendar fields read as local time
    using MaxBannerPosition = svc::ads::MaxBannerPosition;
    using MaxAdViewPosition = svc::ads::MaxAdViewPosition;

    // A reward callback that calls `method` of `target` only while `target` is still alive: the
    // stored callback outlives the screen that asked for it, until the next rewarded show.
    template <class T> static RewardUserDelegate MakeReward(T* target, void (T::*method)()) {
        return [ref = eng::Ref<T>(target), method] {
            if (T* t = ref.get()) (t->*method)();
        };
    }

    // ---- fields, in the order the scene lists them -----------------------------------------
    eng::Ref<RemoteConfigurationSetting> remoteSetting;
    static inline eng::Ref<Ads_Manager> instance;
    bool isShowBanner = false;
    bool isDoubleBannerBanner = false;
    // One-shot: the next return to the game shows no app-open advert.
    static inline bool OppenApp_Not_Shown = false;
    static inline RewardUserDelegate NotifyReward;
    static inline UtcTime TimeForAppOpenAds = UtcTime::min();
    static inline UtcTime TimeForInterAds = UtcTime::min();
    // No app-open advert has loaded yet in this run (slot 2 of the second network: firstOpen2).
    static inline bool firstOpen = true;
    static inline bool firstOpen2 = true;
    // The interstitial that is showing pays NotifyReward when it is dismissed.
    static inline bool interReward = false;

    // Mediation network: the SDK key and the ad units, filled from the ad settings file where the
    // scene leaves them empty.
    std::string MaxSdkKey;
    std::string LovinBanner;
    std::string LovinBanner2;
    std::string LovinMRec;
    std::string LovinInterstitial;
    std::string LovinRewarded;
    std::string LovinAppOpen;
    MaxBannerPosition _BannerPosition = MaxBannerPosition::TopCenter;
    MaxBannerPosition _BannerPosition2 = MaxBannerPosition::TopCenter;
    MaxAdViewPosition _MRecPosition = MaxAdViewPosition::BottomLeft;
    // Loaded flags of banner 1, banner 2 and the medium rectangle.
    bool isBannerShowing = false;
    bool isBanner2Showing = false;
    bool isMRecShowing = false;
    // Load failures since the last successful load.
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    // Shown for a second when no rewarded advert can be shown.
    eng::Ref<eng::GameObject> NoAdLoaded;

    // Second network.
    bool isAdmobBanner = false;
    // App-open adverts come from the second network; written by the remote configuration.
    bool isAdmobAppOpen = false;
    static inline AdType adsStatus = AdType::NoAds;
    static inline AdLoadingStatus smallBannerStatus = AdLoadingStatus::NotLoaded;
    static inline AdLoadingStatus iAdStatus = AdLoadingStatus::NotLoaded;
    svc::ads::AdPosition AdmobBannerPos = svc::ads::AdPosition::Top;
    BannerPos _AdmobBannerPos = BannerPos::Top;
    BannerSize _AdmobBannerSize = BannerSize::Small;
    std::optional<svc::ads::AdSize> bannerSize;
    AdmobId ADMOB_ID;
    bool isAdmobInitialized = false;
    bool isAdmobBannerInitialized = false;
    std::shared_ptr<svc::ads::BannerView> banner;
    static inline bool isSmallBannerLoaded = false;
    std::shared_ptr<svc::ads::InterstitialAd> interstitialAd;
    std::shared_ptr<svc::ads::AppOpenAd> appOpenAd;
    const std::chrono::hours APPOPEN_TIMEOUT{4};
    LocalTime appOpenExpireTime = LocalTime::min();
    std::shared_ptr<svc::ads::AppOpenAd> appOpenAd2;
    const std::chrono::hours APPOPEN_TIMEOUT2{4};
    LocalTime appOpenExpireTime2 = LocalTime::min();

    // ---- engine-driven steps ----------------------------------------------------------------
    void onCreate() override;
    void onStart() override;
    void onDisable() override;
    void onApplicationFocus(bool focused) override;

    // ---- shared policy ----------------------------------------------------------------------
    void EnableNoAdLoaded();
    void DisanleNoAd();
    void DestroyBannerAd();
    bool isDealayCompleteForAppOpenAds();
    void setTime1ForAds();
    bool isDealayCompleteForInterAds();
    void setTime1ForInterAds();
    void SetBannerPos(BannerPos position);
    // 0.5 s of real time after an interstitial closes: the app-open adverts that follow it.
    eng::Routine AppOpenLoadDelay();

    // ---- mediation network (Ads_Manager_Max.cpp) --------------------------------------------
    // Called by the remote configuration once a fetch completes: starts both networks.
    void InitializeMaxlovin();

    void InitializeSmallBanner();
    void InitializeSmallBanner2();
    void InitializeMediumBanner();
    void LoadSmallBanner();
    void LoadSmallBanner2();
    void LoadMediumBanner();
    void ShowSmallBanner();
    void ShowSmallBanner2();
    void HideSmallBanner();
    void HideSmallBanner2();
    void ResetBannerPos(MaxBannerPosition position);
    void ResetBanner2Pos(MaxBannerPosition position);
    void ShowMediumBanner();
    void ResetMediumBannerPos(MaxAdViewPosition position);
    void HideMediumBanner();

    void LoadInterstitial();
    void ShowInterstitial();
    // The rewarded interstitial: pays `reward` when it is dismissed.
    void ShowInterstitial(RewardUserDelegate reward);
    void LoadRewardedVideo();
    void ShowRewardedVideo(RewardUserDelegate reward);
    void LoadAppOpen();
    void ShowAppOpen();
    void OnAppOpenDismissedEvent(const std::string& adUnitId, const svc::ads::MaxAdInfo& adInfo);
    void OnAppOpenClickedEvent(const std::string& adUnitId, const svc::ads::MaxAdInfo& adInfo);

    // ---- second network (Ads_Manager_Admob.cpp) ---------------------------------------------
    void InitializeAdmob();
    void MediationAdapterConsent(const std::string& AdapterClassname);
    void LoadAdmobSmallBanner();
    void LoadAdmobBannerAd(const std::string& ID);
    void ShowAdmobSmallBanner(BannerPos position);
    void ShowAdmobSmallBanner();
    void HideAdmobSmallBanner();
    bool IsBannerAdAvailable() const;
    bool IsAdmobSmallBannerReady() const;
    void LoadAdmobInterstitial();
    void LoadInterAd(const std::string& ID);
    void ShowAdmobInterstitial();
    void DestroyInterstitialAd();
    bool IsInterstitialAdAvailable() const;
    bool IsInterstitialAdReady() const;
    void LoadAdmobAppOpenAd();
    void LoadAdmobAppOpenAd2();
    void LoadAdmobOpenAd(const std::string& ID);
    void LoadAdmobOpenAd2(const std::string& ID);
    bool IsAppOpenAdAvailable() const;
    bool IsAppOpenAdAvailable2() const;
    void ShowAdmobAppOpenAd();
    void ShowAdmobAppOpenAd2();
    void DestroyAppOpenAd();
    void DestroyAppOpenAd2();
    svc::ads::AdRequest CreateAdRequest() const;

private:
    using AdInfo = svc::ads::MaxAdInfo;
    using ErrorInfo = svc::ads::MaxErrorInfo;
    struct AppOpenSlot; // one of the second network's two app-open slots
    static const AppOpenSlot& appOpenSlot1();
    static const AppOpenSlot& appOpenSlot2();

    // Runs `work` on the main thread, later, and only while this component is alive: the SDKs'
    // handlers are wrapped in it.
    class MainThreadDispatch {
    public:
        explicit MainThreadDispatch(Ads_Manager* manager);
        void operator()(std::function<void(Ads_Manager&)> work) const;

    private:
        eng::Ref<Ads_Manager> manager_;
        eng::MainThreadQueue* queue_;
    };
    MainThreadDispatch dispatch() { return MainThreadDispatch(this); }
    // An SDK event handler that runs `handler` on the main thread.
    template <class... Params> auto onMainThread(void (Ads_Manager::*handler)(Params...)) {
        return [dispatch = dispatch(), handler](auto... args) {
            dispatch([handler, ... args = std::move(args)](Ads_Manager& self) { (self.*handler)(args...); });
        };
    }

    void loadAdSettings();
    static bool online();
    // A remote switch; off while the remote configuration is missing.
    bool remote(bool RemoteConfigurationSetting::*flag) const;
    static svc::ads::MaxSdk* maxSdk();
    static svc::ads::MobileAds* mobileAds();
    // Game-time retry of a failed load after 2^min(6, failures) seconds.
    void retryLoad(int& failures, const char* failureLine, const ErrorInfo& error, const char* loadMethod);

    // Mediation network set-up and handlers.
    void OnSdkInitialized(const svc::ads::MaxSdkConfiguration& configuration);
    void InitializeInterstitial();
    void InitializeRewardedAds();
    void InitializeAppOpen();
    void OnBannerAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnBannerAdFailedEvent(const std::string& adUnitId, const ErrorInfo& error);
    void OnBannerAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnBannerAdLoadedEvent2(const std::string& adUnitId, const AdInfo& adInfo);
    void OnBannerAdFailedEvent2(const std::string& adUnitId, const ErrorInfo& error);
    void OnBannerAdClickedEvent2(const std::string& adUnitId, const AdInfo& adInfo);
    void OnMRecAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnMRecAdFailedEvent(const std::string& adUnitId, const ErrorInfo& error);
    void OnMRecAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnInterstitialLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnInterstitialFailedEvent(const std::string& adUnitId, const ErrorInfo& error);
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId, const ErrorInfo& error,
                                          const AdInfo& adInfo);
    void OnInterstitialDismissedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnInterstitialAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, const ErrorInfo& error);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const ErrorInfo& error,
                                          const AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const svc::ads::MaxReward& reward,
                                         const AdInfo& adInfo);
    void OnAppOpenLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);

    // Second network handlers.
    void OnAdmobInitialized(const svc::ads::InitializationStatus& status);
    void OnAdmobInterstitialLoaded(std::shared_ptr<svc::ads::InterstitialAd> ad,
                                   std::optional<svc::ads::LoadAdError> error);
    void OnAdmobInterstitialClosed();
    void loadAppOpenSlot(const AppOpenSlot& slot);
    void loadAppOpenSlotAd(const AppOpenSlot& slot, const std::string& ID);
    void onAppOpenSlotLoaded(const AppOpenSlot& slot, std::shared_ptr<svc::ads::AppOpenAd> ad,
                             std::optional<svc::ads::LoadAdError> error);
    bool isAppOpenSlotAvailable(const AppOpenSlot& slot) const;
    void showAppOpenSlot(const AppOpenSlot& slot);
    void destroyAppOpenSlot(const AppOpenSlot& slot);
    bool admobGate() const;

    // Revenue (Ads_Manager_Revenue.cpp).
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);
};
