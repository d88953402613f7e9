// The mediation network's side of the ad manager: its start-up and six formats. Its events are
// raised per format for every ad unit of that format, so both banners' handlers hear both banners.

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/AdsScripts/Ads_Manager.h"
#include "game/AdsScripts/RemoteConfigurationSetting.h"

namespace {

using Remote = RemoteConfigurationSetting;
using svc::ads::MaxErrorInfo;

void log(const std::string& line) {
    eng::Log::info(line);
}

// The explicit std::string lets the failure handlers join the name to a literal with +.
std::string codeName(const MaxErrorInfo& error) {
    return std::string(svc::ads::maxErrorCodeName(error.code));
}

constexpr svc::ads::MaxColor kOpaqueBlack{0, 0, 0, 1};
// Applies to the non-adaptive banner alone; the adaptive ones are given no width.
constexpr float kPlainBannerWidthDp = 300;

} // namespace

// ---- start-up ----------------------------------------------------------------------------------

void Ads_Manager::InitializeMaxlovin() {
    svc::ads::MaxSdk* sdk = maxSdk();
    // Without the SDK the method ends here, so InitializeAdmob is not reached either and neither
    // network starts.
    if (!sdk) {
        eng::Log::warning("Ads_Manager: no ad services are running; adverts stay off");
        return;
    }
    sdk->setHasUserConsent(true);
    log("Initial Max AppLovin");
    // Added before initializeSdk so that the completion event cannot be missed; the formats are
    // set up from that event, not from here. Each call adds another handler, so this method must
    // run once.
    sdk->onSdkInitializedEvent += onMainThread(&Ads_Manager::OnSdkInitialized);
    sdk->setSdkKey(MaxSdkKey);
    sdk->initializeSdk();
    // Called straight after the start request, without waiting for OnSdkInitialized.
    InitializeAdmob();
}

// Offline at this moment, no format is set up for the rest of the run.
void Ads_Manager::OnSdkInitialized(const svc::ads::MaxSdkConfiguration& /*configuration*/) {
    log("InitSuccess");
    if (!online()) return;
    // A format whose isAdmob flag is set is skipped here. Banner 2 sits inside banner 1's test, so
    // with isAdmobBanner true the value of isDoubleBannerBanner has no effect. The medium
    // rectangle, the interstitial and the rewarded advert have no such flag.
    if (!isAdmobBanner) {
        InitializeSmallBanner();
        if (isDoubleBannerBanner) InitializeSmallBanner2();
    }
    if (!isAdmobAppOpen) InitializeAppOpen();
    InitializeMediumBanner();
    InitializeInterstitial();
    InitializeRewardedAds();
}

// ---- banner 1 ----------------------------------------------------------------------------------

void Ads_Manager::InitializeSmallBanner() {
    svc::ads::MaxSdk* sdk = maxSdk();
    if (!sdk) return;
    // Handlers go on before the load, so even a result that comes at once finds them. They are
    // added with +=, so a second call would run each handler twice per event.
    svc::ads::MaxAdEvents& events = sdk->banner;
    events.onAdLoadedEvent += onMainThread(&Ads_Manager::OnBannerAdLoadedEvent);
    events.onAdLoadFailedEvent += onMainThread(&Ads_Manager::OnBannerAdFailedEvent);
    events.onAdClickedEvent += onMainThread(&Ads_Manager::OnBannerAdClickedEvent);
    // This one subscription serves both banners. InitializeSmallBanner2 leaves it out, because a
    // second one would report each banner impression twice.
    events.onAdRevenuePaidEvent += onMainThread(&Ads_Manager::OnAdRevenuePaidEvent);
    LoadSmallBanner();
}

// Creates the banner without showing it; that is left to ShowSmallBanner once a load has been
// reported. With the AdBanner switch off nothing is created.
void Ads_Manager::LoadSmallBanner() {
    svc::ads::MaxSdk* sdk = maxSdk();
    if (!sdk || !remote(&Remote::AdBanner)) return;
    log("Initialized Banner");
    if (remote(&Remote::AdBannerAdaptive)) {
        // _BannerPosition is not used for the adaptive form; it applies to the plain banner below.
        sdk->createBanner(LovinBanner, MaxBannerPosition::TopCenter);
        sdk->setBannerExtraParameter(LovinBanner, "adaptive_banner", "true");
        sdk->setBannerBackgroundColor(LovinBanner, kOpaqueBlack);
    } else {
        sdk->createBanner(LovinBanner, _BannerPosition);
        sdk->setBannerExtraParameter(LovinBanner, "adaptive_banner", "false");
        sdk->setBannerWidth(LovinBanner, kPlainBannerWidthDp);
    }
}

void Ads_Manager::OnBannerAdLoadedEvent(const std::string&, const AdInfo&) {
    log("Banner ad loaded");
    // Despite its name the flag means that a load has succeeded, not that the banner is on screen:
    // showing and hiding leave it alone, and a failed load clears it. With isShowBanner true the
    // banner goes up on each load event; otherwise it waits for a call to ShowSmallBanner.
    isBannerShowing = true;
    if (isShowBanner) ShowSmallBanner();
}

void Ads_Manager::ShowSmallBanner() {
    svc::ads::MaxSdk* sdk = maxSdk();
    // All conditions must hold at the moment of the call. A call that fails one is dropped, not
    // queued; one made too early is made good only by the load handler, and only if isShowBanner
    // is true.
    if (!sdk || !online() || !remote(&Remote::AdBanner) || !isBannerShowing) return;
    sdk->showBanner(LovinBanner);
    log("Show Banner");
}

void Ads_Manager::OnBannerAdFailedEvent(const std::string&, const ErrorInfo& error) {
    log("Banner ad failed to load with error code: " + codeName(error));
    isBannerShowing = false;
}

void Ads_Manager::OnBannerAdClickedEvent(const std::string&, const AdInfo&) {
    log("Banner ad clicked");
    OppenApp_Not_Shown = true;
}

// Leaves isBannerShowing as it is, so the loaded banner can come back through ShowSmallBanner
// without a new load.
void Ads_Manager::HideSmallBanner() {
    if (svc::ads::MaxSdk* sdk = maxSdk()) sdk->hideBanner(LovinBanner);
    log("Hide Banner");
}

// The adaptive banner keeps its place at the top; other callers' tests do not apply here.
void Ads_Manager::ResetBannerPos(MaxBannerPosition position) {
    svc::ads::MaxSdk* sdk = maxSdk();
    if (!sdk || remote(&Remote::AdBannerAdaptive)) return;
    log("Show Banner on New Position");
    // The banner is moved while hidden and then shown, so this also brings up a banner that was
    // hidden before the call. The new position is not stored in _BannerPosition.
    sdk->hideBanner(LovinBanner);
    sdk->updateBannerPosition(LovinBanner, position);
    sdk->showBanner(LovinBanner);
}

// ---- banner 2 ----------------------------------------------------------------------------------

void Ads_Manager::InitializeSmallBanner2() {
    svc::ads::MaxSdk* sdk = maxSdk();
    if (!sdk) return;
    svc::ads::MaxAdEvents& events = sdk->banner;
    events.onAdLoadedEvent += onMainThread(&Ads_Manager::OnBannerAdLoadedEvent2);
    events.onAdLoadFailedEvent += onMainThread(&Ads_Manager::OnBannerAdFailedEvent2);
    events.onAdClickedEvent += onMainThread(&Ads_Manager::OnBannerAdClickedEvent2);
    LoadSmallBanner2();
}

// Banner 2 is adaptive whatever AdBannerAdaptive says, yet it starts at _BannerPosition2 and can
// be moved later by ResetBanner2Pos. Its own switch, AdBanner2, decides whether it is created.
void Ads_Manager::LoadSmallBanner2() {
    svc::ads::MaxSdk* sdk = maxSdk();
    if (!sdk || !remote(&Remote::AdBanner2)) return;
    log("Initialized Banner2");
    sdk->createBanner(LovinBanner2, _BannerPosition2);
    sdk->setBannerExtraParameter(LovinBanner2, "adaptive_banner", "true");
    sdk->setBannerBackgroundColor(LovinBanner2, kOpaqueBlack);
}

void Ads_Manager::OnBannerAdLoadedEvent2(const std::string&, const AdInfo&) {
    log("Banner ad loaded");
    isBanner2Showing = true;
    if (isShowBanner) ShowSmallBanner2();
}

// The same gate as ShowSmallBanner, but with banner 2's own switch and flag. With AdBanner true
// and AdBanner2 false, for example, banner 1 can be shown while this returns early.
void Ads_Manager::ShowSmallBanner2() {
    svc::ads::MaxSdk* sdk = maxSdk();
    if (!sdk || !online() || !isBanner2Showing || !remote(&Remote::AdBanner2)) return;
    sdk->showBanner(LovinBanner2);
    log("Show Banner2");
}

void Ads_Manager::OnBannerAdFailedEvent2(const std::string&, const ErrorInfo& error) {
    log("Banner ad failed to load with error code: " + codeName(error));
    isBanner2Showing = false;
}

void Ads_Manager::OnBannerAdClickedEvent2(const std::string&, const AdInfo&) {
    log("Banner ad clicked");
    OppenApp_Not_Shown = true;
}

void Ads_Manager::HideSmallBanner2() {
    if (svc::ads::MaxSdk* sdk = maxSdk()) sdk->hideBanner(LovinBanner2);
    log("Hide Banner2");
}

void Ads_Manager::ResetBanner2Pos(MaxBannerPosition position) {
    svc::ads::MaxSdk* sdk = maxSdk();
    // Unlike ResetBannerPos, this applies the full set of show tests, so a call that fails one
    // neither moves nor shows the banner.
    if (!sdk || !online() || !isBanner2Showing || !remote(&Remote::AdBanner2)) return;
    sdk->hideBanner(LovinBanner2);
    sdk->updateBannerPosition(LovinBanner2, position);
    sdk->showBanner(LovinBanner2);
    log("Show Banner2 on New Position");
}

// ---- medium rectangle --------------------------------------------------------------------------

void Ads_Manager::InitializeMediumBanner() {
    svc::ads::MaxSdk* sdk = maxSdk();
    if (!sdk) return;
    svc::ads::MaxAdEvents& events = sdk->mrec;
    events.onAdLoadedEvent += onMainThread(&Ads_Manager::OnMRecAdLoadedEvent);
    events.onAdLoadFailedEvent += onMainThread(&Ads_Manager::OnMRecAdFailedEvent);
    events.onAdClickedEvent += onMainThread(&Ads_Manager::OnMRecAdClickedEvent);
    events.onAdRevenuePaidEvent += onMainThread(&Ads_Manager::OnAdRevenuePaidEvent);
    LoadMediumBanner();
}

void Ads_Manager::LoadMediumBanner() {
    svc::ads::MaxSdk* sdk = maxSdk();
    if (!sdk || !remote(&Remote::AdMrec)) return;
    log("Initial MRec AppLovin");
    sdk->createMRec(LovinMRec, _MRecPosition);
}

// Only records the load. Unlike the banners' handlers it shows nothing, so the rectangle waits for
// ShowMediumBanner or ResetMediumBannerPos.
void Ads_Manager::OnMRecAdLoadedEvent(const std::string&, const AdInfo&) {
    log("MRec ad loaded");
    isMRecShowing = true;
}

void Ads_Manager::OnMRecAdFailedEvent(const std::string&, const ErrorInfo& error) {
    log("MRec ad failed to load with error code: " + codeName(error));
    isMRecShowing = false;
}

void Ads_Manager::OnMRecAdClickedEvent(const std::string&, const AdInfo&) {
    log("MRec ad clicked");
    OppenApp_Not_Shown = true;
}

void Ads_Manager::ShowMediumBanner() {
    if (!online() || !remote(&Remote::AdMrec) || !isMRecShowing) return;
    log("Show MRec AppLovin");
    // Showing goes through the hide, move and show sequence, so the rectangle returns to
    // _MRecPosition even if ResetMediumBannerPos had put it elsewhere.
    ResetMediumBannerPos(_MRecPosition);
}

// Tests only that the SDK exists. The connection, the AdMrec switch and the load flag are checked
// in ShowMediumBanner, so a direct caller has to check them itself.
void Ads_Manager::ResetMediumBannerPos(MaxAdViewPosition position) {
    svc::ads::MaxSdk* sdk = maxSdk();
    if (!sdk) return;
    sdk->hideMRec(LovinMRec);
    sdk->updateMRecPosition(LovinMRec, position);
    sdk->showMRec(LovinMRec);
    log("Show MRec on New Position");
}

void Ads_Manager::HideMediumBanner() {
    log("Hide MRec AppLovin");
    if (svc::ads::MaxSdk* sdk = maxSdk()) sdk->hideMRec(LovinMRec);
}

// ---- interstitial ------------------------------------------------------------------------------

void Ads_Manager::InitializeInterstitial() {
    log("Initial Inters AppLovin");
    svc::ads::MaxSdk* sdk = maxSdk();
    if (!sdk) return;
    // A loaded interstitial serves one show, so the handlers keep the cycle going: a failed load
    // goes to retryLoad, while a failed display or a dismissal calls LoadInterstitial for the next
    // advert.
    svc::ads::MaxAdEvents& events = sdk->interstitial;
    events.onAdLoadedEvent += onMainThread(&Ads_Manager::OnInterstitialLoadedEvent);
    events.onAdLoadFailedEvent += onMainThread(&Ads_Manager::OnInterstitialFailedEvent);
    events.onAdDisplayFailedEvent += onMainThread(&Ads_Manager::InterstitialFailedToDisplayEvent);
    events.onAdHiddenEvent += onMainThread(&Ads_Manager::OnInterstitialDismissedEvent);
    events.onAdRevenuePaidEvent += onMainThread(&Ads_Manager::OnAdRevenuePaidEvent);
    events.onAdClickedEvent += onMainThread(&Ads_Manager::OnInterstitialAdClickedEvent);
    LoadInterstitial();
}

void Ads_Manager::LoadInterstitial() {
    svc::ads::MaxSdk* sdk = maxSdk();
    if (!sdk || !remote(&Remote::AdInter) || !online()) return;
    log("Load Inters AppLovin");
    sdk->loadInterstitial(LovinInterstitial);
}

// Shows at once or not at all. When nothing is ready it asks for a load and returns, and the
// finished load does not lead to a show, so the caller must call again.
void Ads_Manager::ShowInterstitial() {
    svc::ads::MaxSdk* sdk = maxSdk();
    if (!sdk || !online() || !remote(&Remote::AdInter)) return;
    log("Inters AppLovin Show Call");
    if (sdk->isInterstitialReady(LovinInterstitial)) {
        // Raised before the show call so that it already holds when the advert takes the screen.
        OppenApp_Not_Shown = true;
        log("Inters AppLovin Will Display");
        sdk->showInterstitial(LovinInterstitial);
    } else {
        log("Inters AppLovin Not Loaded");
        LoadInterstitial();
    }
}

// The reward is paid in OnInterstitialDismissedEvent, not here. If no interstitial is ready the
// callback is neither stored nor called.
void Ads_Manager::ShowInterstitial(RewardUserDelegate reward) {
    svc::ads::MaxSdk* sdk = maxSdk();
    if (!sdk || !online()) return;
    log("Rewarded Inters AppLovin Show Call");
    if (sdk->isInterstitialReady(LovinInterstitial)) {
        log("Rewarded Inters AppLovin Will Display");
        // NotifyReward is shared with ShowRewardedVideo, so the latest successful request owns it.
        // interReward tells the dismissal handler that a reward is due; a plain show does not set
        // it. Both are set before the show call so that they are in place when its events arrive.
        NotifyReward = std::move(reward);
        interReward = true;
        sdk->showInterstitial(LovinInterstitial);
    } else {
        log("Rewarded Inters AppLovin Not Loaded");
        LoadInterstitial();
    }
}

void Ads_Manager::OnInterstitialLoadedEvent(const std::string&, const AdInfo&) {
    log("Interstitial loaded");
    // A success ends the run of failures, so the next failure starts again from 0.
    interstitialRetryAttempt = 0;
}

void Ads_Manager::OnInterstitialFailedEvent(const std::string&, const ErrorInfo& error) {
    // The load method is passed by name as text, so renaming LoadInterstitial means changing this
    // string too. The counter is separate from the rewarded one, so failures of one format do not
    // count against the other.
    retryLoad(interstitialRetryAttempt, "Interstitial failed to load with error code: ", error,
              "LoadInterstitial");
}

void Ads_Manager::InterstitialFailedToDisplayEvent(const std::string&, const ErrorInfo& error,
                                                   const AdInfo&) {
    log("Interstitial failed to display with error code: " + codeName(error));
    LoadInterstitial();
}

void Ads_Manager::OnInterstitialDismissedEvent(const std::string&, const AdInfo&) {
    if (interReward) {
        log("Give Reward On Inter Dismissed");
        // Cleared before the callback runs: if the callback starts another rewarded interstitial,
        // that show sets the flag to true again, and clearing it afterwards would lose the second
        // reward.
        interReward = false;
        // A copy: the reward may start another show, which replaces the stored callback.
        if (RewardUserDelegate reward = NotifyReward) reward();
    }
    log("Interstitial dismissed");
    // Time returns to normal speed whatever it was: 0 and 0.5 both become 1. This comes after the
    // reward, so a scale set by the callback gives way as well.
    eng::time().setTimeScale(1);
    LoadInterstitial();
    startRoutine(AppOpenLoadDelay());
    OppenApp_Not_Shown = true;
}

void Ads_Manager::OnInterstitialAdClickedEvent(const std::string&, const AdInfo&) {
    log("Interstitial Ad is Clicked");
    OppenApp_Not_Shown = true;
}

// ---- rewarded ----------------------------------------------------------------------------------

void Ads_Manager::InitializeRewardedAds() {
    log("Initial Reward AppLovin");
    svc::ads::MaxSdk* sdk = maxSdk();
    if (!sdk) return;
    svc::ads::MaxAdEvents& events = sdk->rewarded;
    events.onAdLoadedEvent += onMainThread(&Ads_Manager::OnRewardedAdLoadedEvent);
    events.onAdLoadFailedEvent += onMainThread(&Ads_Manager::OnRewardedAdFailedEvent);
    events.onAdDisplayFailedEvent += onMainThread(&Ads_Manager::OnRewardedAdFailedToDisplayEvent);
    events.onAdClickedEvent += onMainThread(&Ads_Manager::OnRewardedAdClickedEvent);
    events.onAdHiddenEvent += onMainThread(&Ads_Manager::OnRewardedAdDismissedEvent);
    // Reward and dismissal are separate events. Only this one runs the player's callback; the
    // dismissal just prepares the next advert, so closing the advert without earning the reward
    // pays nothing.
    events.onAdReceivedRewardEvent += onMainThread(&Ads_Manager::OnRewardedAdReceivedRewardEvent);
    events.onAdRevenuePaidEvent += onMainThread(&Ads_Manager::OnAdRevenuePaidEvent);
    LoadRewardedVideo();
}

void Ads_Manager::LoadRewardedVideo() {
    svc::ads::MaxSdk* sdk = maxSdk();
    if (!sdk || !online()) return;
    log("Load Reward AppLovin");
    sdk->loadRewardedAd(LovinRewarded);
}

// Both paths that show nothing, offline and not ready, call EnableNoAdLoaded, which the
// interstitial methods do not. No remote switch is tested for this format.
void Ads_Manager::ShowRewardedVideo(RewardUserDelegate reward) {
    if (!online()) {
        EnableNoAdLoaded();
        return;
    }
    svc::ads::MaxSdk* sdk = maxSdk();
    log("Reward AppLovin Show Call");
    // A null SDK takes the same path as an advert that is not ready; LoadRewardedVideo then
    // returns at its own null test.
    if (sdk && sdk->isRewardedAdReady(LovinRewarded)) {
        OppenApp_Not_Shown = true;
        log("Reward AppLovin Will Display");
        NotifyReward = std::move(reward);
        sdk->showRewardedAd(LovinRewarded);
    } else {
        log("Reward AppLovin Not Loaded");
        EnableNoAdLoaded();
        LoadRewardedVideo();
    }
}

void Ads_Manager::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) {
    log("Rewarded ad loaded");
    rewardedRetryAttempt = 0;
}

void Ads_Manager::OnRewardedAdFailedEvent(const std::string&, const ErrorInfo& error) {
    retryLoad(rewardedRetryAttempt, "Rewarded ad failed to load with error code: ", error,
              "LoadRewardedVideo");
}

void Ads_Manager::OnRewardedAdFailedToDisplayEvent(const std::string&, const ErrorInfo& error,
                                                   const AdInfo&) {
    log("Rewarded ad failed to display with error code: " + codeName(error));
    LoadRewardedVideo();
}

void Ads_Manager::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {
    log("Rewarded ad clicked");
    OppenApp_Not_Shown = true;
}

void Ads_Manager::OnRewardedAdDismissedEvent(const std::string&, const AdInfo&) {
    log("Rewarded ad dismissed");
    OppenApp_Not_Shown = true;
    LoadRewardedVideo();
}

// The callback stays stored: it is replaced only by the next rewarded show.
void Ads_Manager::OnRewardedAdReceivedRewardEvent(const std::string&, const svc::ads::MaxReward&,
                                                  const AdInfo&) {
    log("Rewarded ad received reward");
    // Reset before the callback here, so a scale that the callback sets stays in force; on the
    // interstitial path the order is the reverse.
    eng::time().setTimeScale(1);
    if (RewardUserDelegate reward = NotifyReward) reward();
}

// ---- app-open ----------------------------------------------------------------------------------

void Ads_Manager::InitializeAppOpen() {
    log("Initial AppOpen AppLovin");
    svc::ads::MaxSdk* sdk = maxSdk();
    if (!sdk) return;
    // This format has no retry counter: when no advert is ready, ShowAppOpen itself asks for
    // another load.
    svc::ads::MaxAdEvents& events = sdk->appOpen;
    events.onAdHiddenEvent += onMainThread(&Ads_Manager::OnAppOpenDismissedEvent);
    events.onAdClickedEvent += onMainThread(&Ads_Manager::OnAppOpenClickedEvent);
    events.onAdRevenuePaidEvent += onMainThread(&Ads_Manager::OnAdRevenuePaidEvent);
    events.onAdLoadedEvent += onMainThread(&Ads_Manager::OnAppOpenLoadedEvent);
    LoadAppOpen();
}

void Ads_Manager::LoadAppOpen() {
    svc::ads::MaxSdk* sdk = maxSdk();
    if (!sdk || !remote(&Remote::AdAppopen) || !online()) return;
    log("Load AppOpen AppLovin");
    sdk->loadAppOpenAd(LovinAppOpen);
}

void Ads_Manager::ShowAppOpen() {
    svc::ads::MaxSdk* sdk = maxSdk();
    if (!sdk || !online() || !remote(&Remote::AdAppopen)) return;
    log("AppOpen AppLovin Show Call");
    if (sdk->isAppOpenAdReady(LovinAppOpen)) {
        log("Ready To Show AppOpen AppLovin");
        sdk->showAppOpenAd(LovinAppOpen);
    } else {
        // The advert requested here is not shown by this call; it stays ready for a later one,
        // unless it is the first load of the run.
        LoadAppOpen();
    }
}

// The first app-open advert of the run, from either network, may show as soon as it loads.
void Ads_Manager::OnAppOpenLoadedEvent(const std::string&, const AdInfo&) {
    if (!firstOpen) return;
    // Cleared before the switch is read, so the first load uses up the chance even when
    // FirstAppOpen is off. The second load then returns at the test above.
    firstOpen = false;
    log("FirstOpen AppOpen Ad");
    if (remote(&Remote::FirstAppOpen)) ShowAppOpen();
}

void Ads_Manager::OnAppOpenDismissedEvent(const std::string&, const svc::ads::MaxAdInfo&) {
    LoadAppOpen();
}

void Ads_Manager::OnAppOpenClickedEvent(const std::string&, const svc::ads::MaxAdInfo&) {
    log("AppOpen AD is Clicked");
}
