/*
 * Sets up the one advert manager that lives across scenes and applies the rules its two networks
 * share: identifiers, remote switches, minimum intervals, the no-advert notice and retry delays.
 * onCreate() settles which manager is kept, fills in its identifiers and works out the advert
 * status and banner shape. After that, onApplicationFocus() is the gate for app-open adverts,
 * passing the latch, the interval and the remote flags in that order before it picks a network.
 * MainThreadDispatch carries work back to the main thread and drops it if the manager has gone.
 */
#include "game/AdsScripts/Ads_Manager.h"

#include <exception>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/json_reading.h"
#include "engine/core/log.h"
#include "engine/render/screen.h"
#include "game/AdsScripts/RemoteConfigurationSetting.h"
#include "services/runtime/services.h"

namespace {

// The SDK key, the ad unit identifiers and the second network's identifiers.
constexpr const char* kAdSettingsAsset = "data/ad_settings.json";
// Memory has to exceed this: 1024 MB gives NoAds, 1025 gives Ads.
constexpr int kAdsMemoryThresholdMB = 1024;
constexpr double kAppOpenIntervalSeconds = 10;
constexpr double kInterIntervalSeconds = 15;
constexpr float kNoticeSeconds = 1;
constexpr float kAppOpenAfterInterstitialSeconds = 0.5f;

using svc::ads::AdPosition;
using svc::ads::AdSize;

// Seconds from `stamp` to `now`; a stamp that was never set lies infinitely far back.
double secondsSince(Ads_Manager::UtcTime now, Ads_Manager::UtcTime stamp) {
    // Tested first so that the marker value never enters the subtraction. Infinity is greater than
    // either interval, so a first advert is not held back.
    if (stamp == Ads_Manager::UtcTime::min()) return std::numeric_limits<double>::infinity();
    return std::chrono::duration<double>(eng::saturatingDifference(now, stamp)).count();
}

Ads_Manager::UtcTime utcNow() {
    return eng::Engine::current().clock().nowUtc();
}

// The second network numbers its positions differently: top 0, bottom 1, top-left 2, top-right 3,
// bottom-left 4, bottom-right 5.
bool toAdmobPosition(BannerPos position, AdPosition& out) {
    // A plain cast would pick the wrong corner: BannerPos::Bottom is 3, which means top-right to
    // the second network.
    switch (position) {
    case BannerPos::Top:
        out = AdPosition::Top;
        return true;
    case BannerPos::TopLeft:
        out = AdPosition::TopLeft;
        return true;
    case BannerPos::TopRight:
        out = AdPosition::TopRight;
        return true;
    case BannerPos::Bottom:
        out = AdPosition::Bottom;
        return true;
    case BannerPos::BottomLeft:
        out = AdPosition::BottomLeft;
        return true;
    case BannerPos::BottomRight:
        out = AdPosition::BottomRight;
        return true;
    }
    // Reached only for a value outside the enum. The output is left as it was, so callers that
    // ignore the result keep their previous position.
    return false;
}

} // namespace

// BannerPos and MaxBannerPosition number the same places differently (Bottom is 3 in one,
// BottomCenter 7 in the other), so a value of one must not be cast to the other.
SN_REGISTER_ENUM(AdLoadingStatus, {{"NotLoaded", 0}, {"Loading", 1}, {"Loaded", 2}, {"NoInventory", 3}})
SN_REGISTER_ENUM(AdType, {{"NoAds", 0}, {"Ads", 1}})
SN_REGISTER_ENUM(BannerSize, {{"Small", 0}, {"Smart", 1}, {"LeaderBoard", 2}, {"Adaptive", 3}})
SN_REGISTER_ENUM(
    BannerPos,
    {{"Top", 0}, {"TopLeft", 1}, {"TopRight", 2}, {"Bottom", 3}, {"BottomLeft", 4}, {"BottomRight", 5}})
SN_REGISTER_ENUM(svc::ads::MaxBannerPosition, {{"TopLeft", 0},
                                               {"TopCenter", 1},
                                               {"TopRight", 2},
                                               {"Centered", 3},
                                               {"CenterLeft", 4},
                                               {"CenterRight", 5},
                                               {"BottomLeft", 6},
                                               {"BottomCenter", 7},
                                               {"BottomRight", 8}})

SN_REGISTER_RECORD(AdmobId) {
    // loadAdSettings() looks up the same keys in the settings file, so a change of spelling here,
    // INTERTITIAL included, has to be made there as well.
    r.field("ADMOB_APP_ID", &AdmobId::ADMOB_APP_ID);
    r.field("ADMOB_BANNER_AD_ID", &AdmobId::ADMOB_BANNER_AD_ID);
    r.field("ADMOB_INTERTITIAL_AD_ID", &AdmobId::ADMOB_INTERTITIAL_AD_ID);
    r.field("ADMOB_AppOpen_AD_ID", &AdmobId::ADMOB_AppOpen_AD_ID);
    r.field("ADMOB_AppOpen_AD_ID2", &AdmobId::ADMOB_AppOpen_AD_ID2);
}

SN_REGISTER_COMPONENT(Ads_Manager, eng::Component) {
    r.field("remoteSetting", &Ads_Manager::remoteSetting);
    r.field("isShowBanner", &Ads_Manager::isShowBanner);
    r.field("isDoubleBannerBanner", &Ads_Manager::isDoubleBannerBanner);
    r.field("MaxSdkKey", &Ads_Manager::MaxSdkKey);
    r.field("LovinBanner", &Ads_Manager::LovinBanner);
    r.field("LovinBanner2", &Ads_Manager::LovinBanner2);
    r.field("LovinMRec", &Ads_Manager::LovinMRec);
    r.field("LovinInterstitial", &Ads_Manager::LovinInterstitial);
    r.field("LovinRewarded", &Ads_Manager::LovinRewarded);
    r.field("LovinAppOpen", &Ads_Manager::LovinAppOpen);
    r.field("_BannerPosition", &Ads_Manager::_BannerPosition);
    r.field("_BannerPosition2", &Ads_Manager::_BannerPosition2);
    r.field("_MRecPosition", &Ads_Manager::_MRecPosition);
    r.field("NoAdLoaded", &Ads_Manager::NoAdLoaded);
    r.field("isAdmobBanner", &Ads_Manager::isAdmobBanner);
    r.field("_AdmobBannerPos", &Ads_Manager::_AdmobBannerPos);
    r.field("_AdmobBannerSize", &Ads_Manager::_AdmobBannerSize);
    r.field("ADMOB_ID", &Ads_Manager::ADMOB_ID);
    // Called by name: the delayed retries, the notice's end, and scene controls.
    r.method("LoadInterstitial", &Ads_Manager::LoadInterstitial);
    r.method("LoadRewardedVideo", &Ads_Manager::LoadRewardedVideo);
    // EnableNoAdLoaded() and DisanleNoAd() pass this exact spelling to invoke and cancelInvoke, so
    // rename them together.
    r.method("DisanleNoAd", &Ads_Manager::DisanleNoAd);
    r.method("EnableNoAdLoaded", &Ads_Manager::EnableNoAdLoaded);
    r.method("ShowAppOpen", &Ads_Manager::ShowAppOpen);
    r.method("ShowMediumBanner", &Ads_Manager::ShowMediumBanner);
    r.method("HideMediumBanner", &Ads_Manager::HideMediumBanner);
    r.method("HideSmallBanner", &Ads_Manager::HideSmallBanner);
    r.method("HideSmallBanner2", &Ads_Manager::HideSmallBanner2);
    r.method("ShowAdmobInterstitial", &Ads_Manager::ShowAdmobInterstitial);
    // The cast selects the overload that takes no arguments; the bare name would be ambiguous.
    r.method("ShowAdmobSmallBanner",
             static_cast<void (Ads_Manager::*)()>(&Ads_Manager::ShowAdmobSmallBanner));
    r.method("HideAdmobSmallBanner", &Ads_Manager::HideAdmobSmallBanner);
}

// ---- helpers -----------------------------------------------------------------------------------

Ads_Manager::MainThreadDispatch::MainThreadDispatch(Ads_Manager* manager)
    : manager_(manager), queue_(&eng::Engine::current().mainThread()) {}

// The queue was fetched in the constructor, so a call does not look up the engine. The manager is
// checked when the work runs, not when it is posted, because it may be destroyed in between.
void Ads_Manager::MainThreadDispatch::operator()(std::function<void(Ads_Manager&)> work) const {
    queue_->post([manager = manager_, work = std::move(work)] {
        if (Ads_Manager* m = manager.get()) work(*m);
    });
}

bool Ads_Manager::online() {
    return eng::app().isOnline();
}

// Without a settings object every flag reads false, and that includes DisableAdmobAds, where false
// means allowed. Callers therefore also need an enabling flag, as onApplicationFocus() does with
// InGameAppOpen.
bool Ads_Manager::remote(bool RemoteConfigurationSetting::*flag) const {
    const RemoteConfigurationSetting* settings = remoteSetting.get();
    return settings && settings->*flag;
}

// Null while no services exist, so callers have to check; the same goes for mobileAds().
svc::ads::MaxSdk* Ads_Manager::maxSdk() {
    svc::Services* services = svc::Services::current();
    return services ? &services->maxSdk() : nullptr;
}

svc::ads::MobileAds* Ads_Manager::mobileAds() {
    svc::Services* services = svc::Services::current();
    return services ? &services->mobileAds() : nullptr;
}

// Fills the identifiers the scene leaves empty from the ad settings file. The file is data like
// any other: anything but text where text belongs is skipped with a warning that quotes no value.
void Ads_Manager::loadAdSettings() {
    eng::Json doc;
    // A file that cannot be read or parsed is logged and leaves the identifiers as the scene set
    // them.
    try {
        doc = eng::parseDataJson(eng::Assets::readText(kAdSettingsAsset), kAdSettingsAsset);
    } catch (const std::exception& e) {
        eng::Log::warning(
            std::string("Ads_Manager: the ad settings cannot be read, adverts will not load: ") + e.what());
        return;
    }
    if (!doc.is_object()) {
        eng::Log::warning(std::string("Ads_Manager: ") + kAdSettingsAsset + " should hold an object");
        return;
    }
    auto fill = [](const eng::Json& from, const char* key, std::string& field) {
        auto it = from.find(key);
        if (it == from.end()) return;
        // The type is checked before the field, so a bad entry is warned about even when the scene
        // already supplies the value. A key that is absent is skipped silently.
        if (!it->is_string()) {
            eng::Log::warning(std::string("Ads_Manager: ad setting ") + key + " should be text");
            return;
        }
        if (field.empty()) field = it->get<std::string>();
    };
    fill(doc, "MaxSdkKey", MaxSdkKey);
    fill(doc, "LovinBanner", LovinBanner);
    fill(doc, "LovinBanner2", LovinBanner2);
    fill(doc, "LovinMRec", LovinMRec);
    fill(doc, "LovinInterstitial", LovinInterstitial);
    fill(doc, "LovinRewarded", LovinRewarded);
    fill(doc, "LovinAppOpen", LovinAppOpen);
    auto admob = doc.find("ADMOB_ID");
    // The second network's block is optional; without it those identifiers keep their scene
    // values.
    if (admob == doc.end()) return;
    if (!admob->is_object()) {
        eng::Log::warning("Ads_Manager: ad setting ADMOB_ID should be an object");
        return;
    }
    fill(*admob, "ADMOB_APP_ID", ADMOB_ID.ADMOB_APP_ID);
    fill(*admob, "ADMOB_BANNER_AD_ID", ADMOB_ID.ADMOB_BANNER_AD_ID);
    fill(*admob, "ADMOB_INTERTITIAL_AD_ID", ADMOB_ID.ADMOB_INTERTITIAL_AD_ID);
    fill(*admob, "ADMOB_AppOpen_AD_ID", ADMOB_ID.ADMOB_AppOpen_AD_ID);
    fill(*admob, "ADMOB_AppOpen_AD_ID2", ADMOB_ID.ADMOB_AppOpen_AD_ID2);
}

// ---- engine-driven steps -----------------------------------------------------------------------

void Ads_Manager::onCreate() {
    eng::app().setSleepTimeout(eng::Application::kNeverSleep);

    // The first ad manager of the run is kept; a later copy goes at the end of the frame.
    if (instance && instance.get() != this) {
        // There is no return here, so the extra copy still runs the status and banner steps below,
        // but it does not load the settings.
        eng::world().destroy(gameObject());
    } else {
        instance = this;
        eng::world().keepAcrossScenes(gameObject());
        loadAdSettings();
        if (!remoteSetting)
            eng::Log::warning("Ads_Manager: remoteSetting is not set; every advert stays off");
        if (!NoAdLoaded)
            eng::Log::warning("Ads_Manager: NoAdLoaded is not set; the no-advert notice is skipped");
    }

    if (eng::app().systemMemoryMB() > kAdsMemoryThresholdMB) {
        eng::Log::info("Vrel >> System Memory is greater than 1024, Showing Ads");
        adsStatus = AdType::Ads;
    } else {
        eng::Log::info("Vrel >> System Memory is less than or equal to 1024, Not Showing Ads");
        adsStatus = AdType::NoAds;
    }

    // The size is worked out once, so Adaptive uses the screen's dimensions as they are at this
    // moment.
    switch (_AdmobBannerSize) {
    case BannerSize::Small:
        bannerSize = AdSize::banner();
        break;
    case BannerSize::Smart:
        bannerSize = AdSize::smartBanner();
        break;
    case BannerSize::LeaderBoard:
        bannerSize = AdSize::leaderboard();
        break;
    case BannerSize::Adaptive:
        bannerSize = AdSize::fullWidthAnchoredAdaptive(eng::Screen::width(), eng::Screen::height());
        break;
    }
    toAdmobPosition(_AdmobBannerPos, AdmobBannerPos);
}

void Ads_Manager::onStart() {
    // Clears the latch, so that the first return to the game is not swallowed by an old value.
    OppenApp_Not_Shown = false;
    interReward = false;
}

// The status is reset together with the banner; left at Loaded, it would describe a banner that no
// longer exists.
void Ads_Manager::onDisable() {
    DestroyBannerAd();
    smallBannerStatus = AdLoadingStatus::NotLoaded;
    isSmallBannerLoaded = false;
}

// A return to the game may show an app-open advert: not before one has loaded, not right after
// an advert of our own (the latch), and not twice within the interval.
void Ads_Manager::onApplicationFocus(bool focused) {
    if (!focused) return;
    // Comes before the early returns, so sound resumes on every return to the game, whether or not
    // an advert follows.
    eng::app().setAudioPaused(false);
    if (firstOpen) return;
    // The latch swallows exactly one return and clears itself, so the next one is considered
    // normally.
    if (OppenApp_Not_Shown) {
        OppenApp_Not_Shown = false;
        return;
    }
    // Passing this check restarts the interval, which is why it comes after the latch: a swallowed
    // return does not use the interval up.
    if (!isDealayCompleteForAppOpenAds()) return;
    if (!remote(&RemoteConfigurationSetting::InGameAppOpen)) return;
    if (!remote(&RemoteConfigurationSetting::DisableAdmobAds) && isAdmobAppOpen)
        ShowAdmobAppOpenAd();
    else
        ShowAppOpen();
}

// ---- shared policy -----------------------------------------------------------------------------

void Ads_Manager::EnableNoAdLoaded() {
    if (!NoAdLoaded) return;
    // If the notice is already up, its pending hide is cancelled first. Otherwise a notice shown
    // at 0 s and again at 0.6 s would vanish at 1.0 s instead of 1.6 s.
    if (NoAdLoaded->activeSelf()) {
        cancelInvoke("DisanleNoAd");
        NoAdLoaded->setActive(false);
    }
    NoAdLoaded->setActive(true);
    invoke("DisanleNoAd", kNoticeSeconds);
}

void Ads_Manager::DisanleNoAd() {
    if (NoAdLoaded) NoAdLoaded->setActive(false);
    // Also drops a hide still pending when this is called early, so that it cannot cut a later
    // notice short.
    cancelInvoke("DisanleNoAd");
}

// Does nothing without a banner, and the reset makes a second call do nothing too, so onDisable()
// can call it unconditionally.
void Ads_Manager::DestroyBannerAd() {
    if (!banner) return;
    eng::Log::info("Vrel >> Admob:smallBanner : Destroyed");
    banner->destroy();
    banner.reset();
}

// A question with a side effect: answering true also restarts the interval, so ask once per
// advert. With a stamp at 0 s, asking at 10 s gives false, at 10.5 s true, and again straight
// after that false.
bool Ads_Manager::isDealayCompleteForAppOpenAds() {
    if (secondsSince(utcNow(), TimeForAppOpenAds) > kAppOpenIntervalSeconds) {
        setTime1ForAds();
        return true;
    }
    return false;
}

void Ads_Manager::setTime1ForAds() {
    TimeForAppOpenAds = utcNow();
}

bool Ads_Manager::isDealayCompleteForInterAds() {
    // A stored InterInterval of 1 turns the wait off, and the stamp is then left untouched.
    if (eng::prefs().getInt("InterInterval", 0) == 1) return true;
    eng::Log::info("In Interval");
    // Interstitials keep their own stamp and a longer interval, so an app-open advert does not
    // delay them through this check.
    if (secondsSince(utcNow(), TimeForInterAds) > kInterIntervalSeconds) {
        setTime1ForInterAds();
        return true;
    }
    return false;
}

void Ads_Manager::setTime1ForInterAds() {
    TimeForInterAds = utcNow();
}

// Only stores the position; a banner that already exists is not moved by this call.
void Ads_Manager::SetBannerPos(BannerPos position) {
    toAdmobPosition(position, AdmobBannerPos);
}

eng::Routine Ads_Manager::AppOpenLoadDelay() {
    co_await eng::WaitRealSeconds{kAppOpenAfterInterstitialSeconds};
    // The flags are read after the wait, so a remote change that arrives during it still counts.
    if (remote(&RemoteConfigurationSetting::DisableAdmobAds)) {
        ShowAppOpen();
    } else {
        // The two flags are independent, so neither, one or both of these adverts may be
        // requested.
        if (remote(&RemoteConfigurationSetting::doubleAppOpen)) ShowAdmobAppOpenAd();
        if (remote(&RemoteConfigurationSetting::thirdAppOpen)) ShowAdmobAppOpenAd2();
    }
}

// Schedules another load after a failure, waiting longer each time. The counter belongs to the
// caller and is raised here, and loadMethod must be a name registered with r.method above, because
// invoke finds the method by that name.
void Ads_Manager::retryLoad(int& failures, const char* failureLine, const ErrorInfo& error,
                            const char* loadMethod) {
    ++failures;
    // The wait doubles with each failure and is capped at the sixth: 2, 4, 8, 16, 32, then 64
    // seconds from there on. The cap also keeps the shift small however high the count climbs.
    const float delay = static_cast<float>(1 << std::min(6, failures));
    eng::Log::info(std::string(failureLine) + std::string(svc::ads::maxErrorCodeName(error.code)));
    invoke(loadMethod, delay);
}
