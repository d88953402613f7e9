#include "game/AdsScripts/Ads_Manager.h"

// The bodies follow; this first cut lets the callers build against the ad manager.

SN_REGISTER_RECORD(AdmobId) {
    r.field("ADMOB_APP_ID", &AdmobId::ADMOB_APP_ID);
    r.field("ADMOB_BANNER_AD_ID", &AdmobId::ADMOB_BANNER_AD_ID);
    r.field("ADMOB_INTERTITIAL_AD_ID", &AdmobId::ADMOB_INTERTITIAL_AD_ID);
    r.field("ADMOB_AppOpen_AD_ID", &AdmobId::ADMOB_AppOpen_AD_ID);
    r.field("ADMOB_AppOpen_AD_ID2", &AdmobId::ADMOB_AppOpen_AD_ID2);
}

SN_REGISTER_COMPONENT(Ads_Manager, eng::Component) {
    r.field("isShowBanner", &Ads_Manager::isShowBanner);
    r.method("LoadInterstitial", &Ads_Manager::LoadInterstitial);
    r.method("LoadRewardedVideo", &Ads_Manager::LoadRewardedVideo);
    r.method("DisanleNoAd", &Ads_Manager::DisanleNoAd);
}

void Ads_Manager::onCreate() {}
void Ads_Manager::onStart() {}
void Ads_Manager::onDisable() {}
void Ads_Manager::onApplicationFocus(bool /*focused*/) {}
void Ads_Manager::EnableNoAdLoaded() {}
void Ads_Manager::DisanleNoAd() {}
void Ads_Manager::DestroyBannerAd() {}
bool Ads_Manager::isDealayCompleteForAppOpenAds() {
    return false;
}
void Ads_Manager::setTime1ForAds() {}
bool Ads_Manager::isDealayCompleteForInterAds() {
    return false;
}
void Ads_Manager::setTime1ForInterAds() {}
void Ads_Manager::SetBannerPos(BannerPos /*position*/) {}
eng::Routine Ads_Manager::AppOpenLoadDelay() {
    co_return;
}
void Ads_Manager::InitializeMaxlovin() {}
void Ads_Manager::InitializeSmallBanner() {}
void Ads_Manager::InitializeSmallBanner2() {}
void Ads_Manager::InitializeMediumBanner() {}
void Ads_Manager::LoadSmallBanner() {}
void Ads_Manager::LoadSmallBanner2() {}
void Ads_Manager::LoadMediumBanner() {}
void Ads_Manager::ShowSmallBanner() {}
void Ads_Manager::ShowSmallBanner2() {}
void Ads_Manager::HideSmallBanner() {}
void Ads_Manager::HideSmallBanner2() {}
void Ads_Manager::ResetBannerPos(MaxBannerPosition /*position*/) {}
void Ads_Manager::ResetBanner2Pos(MaxBannerPosition /*position*/) {}
void Ads_Manager::ShowMediumBanner() {}
void Ads_Manager::ResetMediumBannerPos(MaxAdViewPosition /*position*/) {}
void Ads_Manager::HideMediumBanner() {}
void Ads_Manager::LoadInterstitial() {}
void Ads_Manager::ShowInterstitial() {}
void Ads_Manager::ShowInterstitial(RewardUserDelegate /*reward*/) {}
void Ads_Manager::LoadRewardedVideo() {}
void Ads_Manager::ShowRewardedVideo(RewardUserDelegate /*reward*/) {}
void Ads_Manager::LoadAppOpen() {}
void Ads_Manager::ShowAppOpen() {}
void Ads_Manager::OnAppOpenDismissedEvent(const std::string& /*adUnitId*/,
                                          const svc::ads::MaxAdInfo& /*adInfo*/) {}
void Ads_Manager::OnAppOpenClickedEvent(const std::string& /*adUnitId*/,
                                        const svc::ads::MaxAdInfo& /*adInfo*/) {}
void Ads_Manager::InitializeAdmob() {}
void Ads_Manager::MediationAdapterConsent(const std::string& /*AdapterClassname*/) {}
void Ads_Manager::LoadAdmobSmallBanner() {}
void Ads_Manager::LoadAdmobBannerAd(const std::string& /*ID*/) {}
void Ads_Manager::ShowAdmobSmallBanner(BannerPos /*position*/) {}
void Ads_Manager::ShowAdmobSmallBanner() {}
void Ads_Manager::HideAdmobSmallBanner() {}
bool Ads_Manager::IsBannerAdAvailable() const {
    return false;
}
bool Ads_Manager::IsAdmobSmallBannerReady() const {
    return false;
}
void Ads_Manager::LoadAdmobInterstitial() {}
void Ads_Manager::LoadInterAd(const std::string& /*ID*/) {}
void Ads_Manager::ShowAdmobInterstitial() {}
void Ads_Manager::DestroyInterstitialAd() {}
bool Ads_Manager::IsInterstitialAdAvailable() const {
    return false;
}
bool Ads_Manager::IsInterstitialAdReady() const {
    return false;
}
void Ads_Manager::LoadAdmobAppOpenAd() {}
void Ads_Manager::LoadAdmobAppOpenAd2() {}
void Ads_Manager::LoadAdmobOpenAd(const std::string& /*ID*/) {}
void Ads_Manager::LoadAdmobOpenAd2(const std::string& /*ID*/) {}
bool Ads_Manager::IsAppOpenAdAvailable() const {
    return false;
}
bool Ads_Manager::IsAppOpenAdAvailable2() const {
    return false;
}
void Ads_Manager::ShowAdmobAppOpenAd() {}
void Ads_Manager::ShowAdmobAppOpenAd2() {}
void Ads_Manager::DestroyAppOpenAd() {}
void Ads_Manager::DestroyAppOpenAd2() {}
svc::ads::AdRequest Ads_Manager::CreateAdRequest() const {
    return {};
}
void Ads_Manager::loadAdSettings() {}
bool Ads_Manager::online() const {
    return false;
}
void Ads_Manager::retryLoad(int& /*failures*/, const char* /*failureLine*/, const ErrorInfo& /*error*/,
                            const char* /*loadMethod*/) {}
void Ads_Manager::OnSdkInitialized() {}
void Ads_Manager::InitializeInterstitial() {}
void Ads_Manager::InitializeRewardedAds() {}
void Ads_Manager::InitializeAppOpen() {}
void Ads_Manager::OnBannerAdLoadedEvent(const std::string& /*adUnitId*/, const AdInfo& /*adInfo*/) {}
void Ads_Manager::OnBannerAdFailedEvent(const std::string& /*adUnitId*/, const ErrorInfo& /*error*/) {}
void Ads_Manager::OnBannerAdClickedEvent(const std::string& /*adUnitId*/, const AdInfo& /*adInfo*/) {}
void Ads_Manager::OnBannerAdLoadedEvent2(const std::string& /*adUnitId*/, const AdInfo& /*adInfo*/) {}
void Ads_Manager::OnBannerAdFailedEvent2(const std::string& /*adUnitId*/, const ErrorInfo& /*error*/) {}
void Ads_Manager::OnBannerAdClickedEvent2(const std::string& /*adUnitId*/, const AdInfo& /*adInfo*/) {}
void Ads_Manager::OnMRecAdLoadedEvent(const std::string& /*adUnitId*/, const AdInfo& /*adInfo*/) {}
void Ads_Manager::OnMRecAdFailedEvent(const std::string& /*adUnitId*/, const ErrorInfo& /*error*/) {}
void Ads_Manager::OnMRecAdClickedEvent(const std::string& /*adUnitId*/, const AdInfo& /*adInfo*/) {}
void Ads_Manager::OnInterstitialLoadedEvent(const std::string& /*adUnitId*/, const AdInfo& /*adInfo*/) {}
void Ads_Manager::OnInterstitialFailedEvent(const std::string& /*adUnitId*/, const ErrorInfo& /*error*/) {}
void Ads_Manager::InterstitialFailedToDisplayEvent(const std::string& /*adUnitId*/,
                                                   const ErrorInfo& /*error*/, const AdInfo& /*adInfo*/) {}
void Ads_Manager::OnInterstitialDismissedEvent(const std::string& /*adUnitId*/, const AdInfo& /*adInfo*/) {}
void Ads_Manager::OnInterstitialAdClickedEvent(const std::string& /*adUnitId*/, const AdInfo& /*adInfo*/) {}
void Ads_Manager::OnRewardedAdLoadedEvent(const std::string& /*adUnitId*/, const AdInfo& /*adInfo*/) {}
void Ads_Manager::OnRewardedAdFailedEvent(const std::string& /*adUnitId*/, const ErrorInfo& /*error*/) {}
void Ads_Manager::OnRewardedAdFailedToDisplayEvent(const std::string& /*adUnitId*/,
                                                   const ErrorInfo& /*error*/, const AdInfo& /*adInfo*/) {}
void Ads_Manager::OnRewardedAdClickedEvent(const std::string& /*adUnitId*/, const AdInfo& /*adInfo*/) {}
void Ads_Manager::OnRewardedAdDismissedEvent(const std::string& /*adUnitId*/, const AdInfo& /*adInfo*/) {}
void Ads_Manager::OnRewardedAdReceivedRewardEvent(const std::string& /*adUnitId*/,
                                                  const svc::ads::MaxReward& /*reward*/,
                                                  const AdInfo& /*adInfo*/) {}
void Ads_Manager::OnAppOpenLoadedEvent(const std::string& /*adUnitId*/, const AdInfo& /*adInfo*/) {}
void Ads_Manager::OnAdRevenuePaidEvent(const std::string& /*adUnitId*/, const AdInfo& /*adInfo*/) {}
