// The second network's side of the ad manager: one banner, one interstitial and two app-open
// slots, all behind the common gate (the network is ready, the device has memory enough for it,
// and is online). Its failures are only logged; none reaches the player.

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/AdsScripts/Ads_Manager.h"
#include "game/AdsScripts/RemoteConfigurationSetting.h"

namespace {

using Remote = RemoteConfigurationSetting;
using svc::ads::AdValue;
using svc::ads::FullScreenAd;
using svc::ads::LoadAdError;

void log(const std::string& line) {
    eng::Log::info(line);
}

// The paid line ends after the value, as the network's own sample prints it.
std::string paidLine(const char* label, const AdValue& value) {
    return std::string(label) + " (currency: " + value.currencyCode +
           ", value: " + std::to_string(value.value);
}

// Ad unit identifiers stay out of the log.
constexpr const char* kMaskedAdUnitId = "***";

// Expiry times are both stamped and checked with this one clock, so the two readings stay
// comparable.
Ads_Manager::LocalTime localNow() {
    return eng::Engine::current().clock().localNow();
}

} // namespace

// What tells the two app-open slots apart: their fields, identifiers and log texts.
struct Ads_Manager::AppOpenSlot {
    // The slot holds pointers to members, not to one manager's fields, so a single constant table
    // serves whichever manager is at hand. Apply them with this->*slot.ad, and the same way for
    // the others.
    std::shared_ptr<svc::ads::AppOpenAd> Ads_Manager::*ad;
    LocalTime Ads_Manager::*expireTime;
    const std::chrono::hours Ads_Manager::*timeout;
    std::string AdmobId::*unitId;
    // A plain pointer is enough here, because the first-open flags are static and belong to no
    // instance.
    bool* firstOpenFlag;
    void (Ads_Manager::*show)();
    const char* name;      // "AppOpen Ad2"
    const char* eventName; // "App open ad2"
    // When a show call finds nothing to show, slot 1 (true) asks for a new advert and slot 2
    // (false) does nothing more. Slot 2 is refilled when its advert closes or when its load method
    // is called.
    bool reloadWhenNothingToShow;
};

// ---- start-up ----------------------------------------------------------------------------------

void Ads_Manager::InitializeAdmob() {
    svc::ads::MobileAds* sdk = mobileAds();
    if (!sdk) return;
    // The answer comes later through OnAdmobInitialized on the main thread. Until
    // isAdmobInitialized turns true, the gated load and show methods simply return.
    sdk->initialize(onMainThread(&Ads_Manager::OnAdmobInitialized));
}

// Each ready adapter is passed on by class name, and MediationAdapterConsent decides whether it
// opens the network. An adapter that is not ready is only logged and does not stop the loop.
void Ads_Manager::OnAdmobInitialized(const svc::ads::InitializationStatus& status) {
    log("Vrel >> Admob:Initialized");
    for (const auto& [className, adapter] : status.adapterStatusMap) {
        if (adapter.initializationState != svc::ads::AdapterState::Ready) {
            log("Vrel >> Adapter: " + adapter.description + " not ready.Name=" + className);
        } else {
            log("Vrel >> Adapter: " + className + " is initialized.");
            MediationAdapterConsent(className);
        }
    }
}

// Opens the network for the game, but only for a class name that contains "MobileAds", matched
// with its exact case. For example "some.ads.MobileAds" goes on to the first loads, while
// "some.ads.Other" returns at once.
void Ads_Manager::MediationAdapterConsent(const std::string& AdapterClassname) {
    if (AdapterClassname.find("MobileAds") == std::string::npos) return;
    log("Vrel >> Admob consent is send");
    // This must come before the loads below, since each of them returns early while
    // isAdmobInitialized is false.
    isAdmobInitialized = true;
    isAdmobBannerInitialized = true;
    if (isAdmobBanner) LoadAdmobSmallBanner();
    if (isAdmobAppOpen) {
        LoadAdmobAppOpenAd();
        LoadAdmobAppOpenAd2();
    }
    // LoadAdmobInterstitial does not read this switch itself, so the start-up load tests it here.
    if (remote(&Remote::AdmobIntertital)) LoadAdmobInterstitial();
}

// adsStatus starts as NoAds, so the gate stays shut until something sets it to Ads. The online
// check stands last and is made only when both flags already pass.
bool Ads_Manager::admobGate() const {
    return isAdmobInitialized && adsStatus == AdType::Ads && online();
}

// The loads in this file all take their request from here, so a setting added to it reaches the
// banner, the interstitial and both app-open slots.
svc::ads::AdRequest Ads_Manager::CreateAdRequest() const {
    return svc::ads::AdRequest{};
}

// ---- banner ------------------------------------------------------------------------------------

void Ads_Manager::LoadAdmobSmallBanner() {
    // Lets through one banner request at a time, and none once a banner has loaded. A failed load
    // leaves NoInventory and a false loaded flag, so a later call may try again.
    if (!isAdmobInitialized || isSmallBannerLoaded || smallBannerStatus == AdLoadingStatus::Loading ||
        adsStatus == AdType::NoAds) {
        log("Vrel >> Admob:smallBanner: No Request Generated");
        return;
    }
    // Tested before the status changes, so a call made offline or with the switch off leaves no
    // trace and can be repeated later.
    if (!online() || !remote(&Remote::AdBanner)) return;
    log("Vrel >> Admob:smallBanner:LoadRequest");
    // Set before the request goes out, so that a second call is turned away until the loaded or
    // failed handler overwrites it.
    smallBannerStatus = AdLoadingStatus::Loading;
    LoadAdmobBannerAd(ADMOB_ID.ADMOB_BANNER_AD_ID);
}

void Ads_Manager::LoadAdmobBannerAd(const std::string& ID) {
    svc::ads::MobileAds* sdk = mobileAds();
    if (!sdk) return;
    // The pointer is about to be replaced, so the previous view is torn down first.
    if (banner) DestroyBannerAd();
    // Without a chosen size the network's standard banner size is used. The position is the one
    // stored at this moment; ShowAdmobSmallBanner applies it again in case it has changed since.
    banner = sdk->createBannerView(ID, bannerSize.value_or(svc::ads::AdSize::banner()), AdmobBannerPos);

    // Each handler keeps its own copy of this dispatcher. It refers to the manager without keeping
    // it alive, so an event that arrives after the manager is gone does nothing.
    const MainThreadDispatch main = dispatch();
    banner->onBannerAdLoaded += [main] {
        main([](Ads_Manager&) {
            log("Vrel >> Admob:smallBanner:Loaded.");
            smallBannerStatus = AdLoadingStatus::Loaded;
            isSmallBannerLoaded = true;
        });
    };
    banner->onBannerAdLoadFailed += [main](const LoadAdError& error) {
        // The text is copied out before the hand-over, because the error is passed by reference
        // and the queued work runs after this handler has returned.
        main([message = error.getMessage()](Ads_Manager&) {
            log("Vrel >> Admob:smallBanner:NoInventory :: " + message);
            smallBannerStatus = AdLoadingStatus::NoInventory;
            isSmallBannerLoaded = false;
        });
    };
    banner->onAdImpressionRecorded += [main] {
        main([](Ads_Manager&) {
            log("Vrel >> Admob:smallBanner:Displayed");
            log("Vrel >> Admob:smallBanner:Displayed recorded an impression");
        });
    };
    banner->onAdClicked += [main] { main([](Ads_Manager&) { log("Vrel >> Admob:smallBanner : Click."); }); };
    banner->onAdFullScreenContentOpened +=
        [main] { main([](Ads_Manager&) { log("Vrel >> Admob:smallBanner : Opening."); }); };
    banner->onAdFullScreenContentClosed +=
        [main] { main([](Ads_Manager&) { log("Vrel >> Admob:smallBanner : Closed."); }); };
    banner->onAdPaid += [main](const AdValue& value) {
        main([value](Ads_Manager&) { log(paidLine("Banner ad received a paid event.", value)); });
    };

    // The request is sent only after the handlers are attached, so that no early event is missed.
    banner->loadAd(CreateAdRequest());
    // With isShowBanner off the view loads hidden and waits for ShowAdmobSmallBanner.
    if (!isShowBanner) banner->hide();
}

void Ads_Manager::ShowAdmobSmallBanner(BannerPos position) {
    // The same conditions are tested again in the overload below. Testing them here as well means
    // that a refused call does not change the stored position.
    if (!isAdmobBannerInitialized || !admobGate() || !remote(&Remote::AdBanner)) return;
    SetBannerPos(position);
    ShowAdmobSmallBanner();
}

void Ads_Manager::ShowAdmobSmallBanner() {
    if (!isAdmobBannerInitialized || !admobGate() || !remote(&Remote::AdBanner)) return;
    log("Vrel >> Admob:smallBanner:ShowCall");
    if (banner) {
        log("Vrel >> Admob:smallBanner:Hide Previous");
        banner->hide();
        log("Vrel >> Admob:smallBanner:WillDisplay");
        banner->show();
        // An existing view still has the position it was created or last shown with, so the
        // current one is applied on each show.
        banner->setPosition(AdmobBannerPos);
    } else {
        log("Vrel >> Admob:smallBanner: No Ad Loaded");
        // This only starts a load. The view created there stays hidden unless isShowBanner is set.
        LoadAdmobSmallBanner();
    }
}

// Hiding keeps the view and its loaded flag, so the next show needs no new request.
void Ads_Manager::HideAdmobSmallBanner() {
    if (!banner) return;
    log("Vrel >> Admob:smallBanner:Hide");
    banner->hide();
}

// True as soon as a view exists, even while its advert is still loading. IsAdmobSmallBannerReady
// tells whether one has loaded.
bool Ads_Manager::IsBannerAdAvailable() const {
    return banner != nullptr;
}

bool Ads_Manager::IsAdmobSmallBannerReady() const {
    return isSmallBannerLoaded;
}

// ---- interstitial ------------------------------------------------------------------------------

void Ads_Manager::LoadAdmobInterstitial() {
    // An interstitial that can still be shown is kept and not replaced. The next line turns away a
    // second request while one is under way.
    if (!isAdmobInitialized || IsInterstitialAdReady()) return;
    if (iAdStatus == AdLoadingStatus::Loading || adsStatus == AdType::NoAds) return;
    if (!online()) return;
    log("Vrel >> Admob: inter ad :LoadRequest");
    iAdStatus = AdLoadingStatus::Loading;
    LoadInterAd(ADMOB_ID.ADMOB_INTERTITIAL_AD_ID);
}

void Ads_Manager::LoadInterAd(const std::string& ID) {
    svc::ads::MobileAds* sdk = mobileAds();
    if (!sdk) return;
    if (interstitialAd) DestroyInterstitialAd();
    sdk->loadInterstitialAd(ID, CreateAdRequest(), onMainThread(&Ads_Manager::OnAdmobInterstitialLoaded));
}

// There are three outcomes: an error, no error but no advert either, or an advert. The first two
// leave NoInventory and start no retry; the next load or show call asks again.
void Ads_Manager::OnAdmobInterstitialLoaded(std::shared_ptr<svc::ads::InterstitialAd> ad,
                                            std::optional<LoadAdError> error) {
    if (error) {
        iAdStatus = AdLoadingStatus::NoInventory;
        log("Vrel >> Admob:Interstitial Ad failed to load with error: " + error->getMessage());
        return;
    }
    if (!ad) {
        iAdStatus = AdLoadingStatus::NoInventory;
        log("Vrel >> Admob:Interstitial Ad failed to load.");
        return;
    }
    iAdStatus = AdLoadingStatus::Loaded;
    log("Vrel >> Admob:Interstitial Ad loaded.");
    interstitialAd = ad;

    const MainThreadDispatch main = dispatch();
    ad->onAdFullScreenContentOpened += [main] {
        main([](Ads_Manager&) {
            // An interstitial is used up once it opens, so the status no longer counts it as
            // loaded.
            iAdStatus = AdLoadingStatus::NotLoaded;
            log("Vrel >> Admob:Interstitial Ad open.");
        });
    };
    ad->onAdFullScreenContentClosed +=
        [main] { main([](Ads_Manager& self) { self.OnAdmobInterstitialClosed(); }); };
    ad->onAdImpressionRecorded +=
        [main] { main([](Ads_Manager&) { log("Vrel >> Admob:Interstitial Ad recorded an impression."); }); };
    ad->onAdClicked += [main] {
        main([](Ads_Manager&) {
            log("Vrel >> Admob:Interstitial Ad recorded a click.");
            // A click can take the player out of the game, and the return should not be met by an
            // app-open advert.
            OppenApp_Not_Shown = true;
        });
    };
    ad->onAdFullScreenContentFailed += [main](const svc::ads::AdError& showError) {
        main([message = showError.getMessage()](Ads_Manager&) {
            log("Vrel >> Admob:Interstitial Ad failed to show with error: " + message);
        });
    };
    ad->onAdPaid += [main](const AdValue& value) {
        main([value](Ads_Manager&) { log(paidLine("Interstitial ad received a paid event.", value)); });
    };
}

// The next interstitial is asked for before the closed line; the app-open adverts that follow an
// interstitial come half a second later.
void Ads_Manager::OnAdmobInterstitialClosed() {
    // The status is cleared before the load call, which would return at once if it still read
    // Loading.
    iAdStatus = AdLoadingStatus::NotLoaded;
    LoadAdmobInterstitial();
    log("Vrel >> Admob: Interstitial Ad closed.");
    OppenApp_Not_Shown = true;
    startRoutine(AppOpenLoadDelay());
}

void Ads_Manager::ShowAdmobInterstitial() {
    // The conditions are written out instead of using admobGate, so that being offline gets its
    // own log line.
    if (!isAdmobInitialized || adsStatus != AdType::Ads || !remote(&Remote::AdmobIntertital)) return;
    if (!online()) {
        log("Vrel >> Admob:iad:ShowCall:Offline");
        return;
    }
    log("Vrel >> Admob:iad:ShowCall");
    if (IsInterstitialAdReady()) {
        // Set before the show, because a full-screen advert can take the focus from the game and
        // closing it counts as a return.
        OppenApp_Not_Shown = true;
        log("Vrel >> Admob:iad:WillDisplay");
        interstitialAd->show();
    } else {
        log("Vrel >> Admob:Interstitial Ad No Inventory.");
        // The interstitial loaded here is kept for a later show call; it does not open by itself
        // when it arrives.
        LoadAdmobInterstitial();
    }
}

void Ads_Manager::DestroyInterstitialAd() {
    if (!interstitialAd) return;
    log("Vrel >> Admob:Interstitial Ad Destroyed.");
    interstitialAd->destroy();
    // Clearing the pointer makes IsInterstitialAdReady false and turns a second destroy call into
    // a no-op.
    interstitialAd.reset();
}

bool Ads_Manager::IsInterstitialAdAvailable() const {
    return IsInterstitialAdReady();
}

bool Ads_Manager::IsInterstitialAdReady() const {
    return interstitialAd && interstitialAd->canShowAd();
}

// ---- app-open slots ----------------------------------------------------------------------------

const Ads_Manager::AppOpenSlot& Ads_Manager::appOpenSlot1() {
    // Built on the first call and kept until the program ends, which is why SDK handlers may hold
    // a reference to the slot. The values must follow the order of the struct's fields.
    static const Ads_Manager::AppOpenSlot slot{&Ads_Manager::appOpenAd,
                                               &Ads_Manager::appOpenExpireTime,
                                               &Ads_Manager::APPOPEN_TIMEOUT,
                                               &AdmobId::ADMOB_AppOpen_AD_ID,
                                               &Ads_Manager::firstOpen,
                                               &Ads_Manager::ShowAdmobAppOpenAd,
                                               "AppOpen Ad",
                                               "App open ad",
                                               true};
    return slot;
}

const Ads_Manager::AppOpenSlot& Ads_Manager::appOpenSlot2() {
    static const Ads_Manager::AppOpenSlot slot{&Ads_Manager::appOpenAd2,
                                               &Ads_Manager::appOpenExpireTime2,
                                               &Ads_Manager::APPOPEN_TIMEOUT2,
                                               &AdmobId::ADMOB_AppOpen_AD_ID2,
                                               &Ads_Manager::firstOpen2,
                                               &Ads_Manager::ShowAdmobAppOpenAd2,
                                               "AppOpen Ad2",
                                               "App open ad2",
                                               false};
    return slot;
}

void Ads_Manager::LoadAdmobAppOpenAd() {
    loadAppOpenSlot(appOpenSlot1());
}
void Ads_Manager::LoadAdmobAppOpenAd2() {
    loadAppOpenSlot(appOpenSlot2());
}
// The two methods that take an ID go straight to the request, without the memory, online and
// remote-switch checks of LoadAdmobAppOpenAd.
void Ads_Manager::LoadAdmobOpenAd(const std::string& ID) {
    loadAppOpenSlotAd(appOpenSlot1(), ID);
}
void Ads_Manager::LoadAdmobOpenAd2(const std::string& ID) {
    loadAppOpenSlotAd(appOpenSlot2(), ID);
}
bool Ads_Manager::IsAppOpenAdAvailable() const {
    return isAppOpenSlotAvailable(appOpenSlot1());
}
bool Ads_Manager::IsAppOpenAdAvailable2() const {
    return isAppOpenSlotAvailable(appOpenSlot2());
}
void Ads_Manager::ShowAdmobAppOpenAd() {
    showAppOpenSlot(appOpenSlot1());
}
void Ads_Manager::ShowAdmobAppOpenAd2() {
    showAppOpenSlot(appOpenSlot2());
}
void Ads_Manager::DestroyAppOpenAd() {
    destroyAppOpenSlot(appOpenSlot1());
}
void Ads_Manager::DestroyAppOpenAd2() {
    destroyAppOpenSlot(appOpenSlot2());
}

// A slot has nothing to show once its advert is older than its timeout, by the local clock.
bool Ads_Manager::isAppOpenSlotAvailable(const AppOpenSlot& slot) const {
    const auto& ad = this->*slot.ad;
    // The null test must come first. The expiry moment itself is already too late: with an expiry
    // of 14:00 the advert can show at 13:59 but not at 14:00.
    return ad && ad->canShowAd() && localNow() < this->*slot.expireTime;
}

void Ads_Manager::loadAppOpenSlot(const AppOpenSlot& slot) {
    // An advert that can still be shown is kept. An expired one does not count as available, so
    // the call goes on and replaces it.
    if (!isAdmobInitialized || isAppOpenSlotAvailable(slot) || adsStatus == AdType::NoAds) return;
    if (!online() || !remote(&Remote::AdAppopen)) return;
    log(std::string("Vrel >> Admob: ") + slot.name + " : LoadRequest");
    loadAppOpenSlotAd(slot, ADMOB_ID.*slot.unitId);
    log(kMaskedAdUnitId);
}

void Ads_Manager::loadAppOpenSlotAd(const AppOpenSlot& slot, const std::string& ID) {
    svc::ads::MobileAds* sdk = mobileAds();
    if (!sdk) return;
    // The old advert goes before the new one is requested, so the slot is empty until the answer
    // comes and stays empty if the load fails.
    destroyAppOpenSlot(slot);
    const MainThreadDispatch main = dispatch();
    sdk->loadAppOpenAd(
        ID, CreateAdRequest(),
        [main, &slot](std::shared_ptr<FullScreenAd> ad, std::optional<LoadAdError> error) {
            // The advert and the error are captured by value, since this work runs after the SDK's
            // callback has returned.
            main([&slot, ad, error](Ads_Manager& self) { self.onAppOpenSlotLoaded(slot, ad, error); });
        });
}

void Ads_Manager::onAppOpenSlotLoaded(const AppOpenSlot& slot, std::shared_ptr<svc::ads::AppOpenAd> ad,
                                      std::optional<LoadAdError> error) {
    const std::string prefix = std::string("Vrel >> Admob: ") + slot.name;
    if (error) {
        log(prefix + " : failed to load with error: " + error->getMessage());
        return;
    }
    if (!ad) {
        log(prefix + " : failed to load : ");
        return;
    }
    log(prefix + " : loaded. Please background the app and return.");
    // The advert and its expiry must be in place before the first-open step below, because the
    // show method looks for both in the slot.
    this->*slot.ad = ad;
    // The timeout counts from the advert's arrival, not from the request: one that arrives at
    // 10:00 with the four-hour timeout expires at 14:00.
    this->*slot.expireTime = eng::saturatingAdd(localNow(), this->*slot.timeout);

    const MainThreadDispatch main = dispatch();
    const std::string events = std::string("Vrel >> Admob: ") + slot.eventName;
    ad->onAdFullScreenContentOpened +=
        [main, line = prefix + " : opened : "] { main([line](Ads_Manager&) { log(line); }); };
    ad->onAdFullScreenContentClosed += [main, &slot, line = prefix + " : closed : "] {
        main([&slot, line](Ads_Manager& self) {
            log(line);
            // Closing an advert refills its slot, through the same checks as any other gated load.
            self.loadAppOpenSlot(slot);
        });
    };
    ad->onAdImpressionRecorded +=
        [main, line = events + " recorded an impression : "] { main([line](Ads_Manager&) { log(line); }); };
    ad->onAdClicked +=
        [main, line = events + " recorded a click : "] { main([line](Ads_Manager&) { log(line); }); };
    ad->onAdFullScreenContentFailed +=
        [main, line = events + " failed to show with error: "](const svc::ads::AdError& showError) {
            main([line, message = showError.getMessage()](Ads_Manager&) { log(line + message); });
        };
    ad->onAdPaid += [main](const AdValue& value) {
        main([value](Ads_Manager&) { log(paidLine("App open ad received a paid event.", value)); });
    };

    // The first advert of each slot may show at once (slot 1 shares its flag with the mediation
    // network's app-open advert).
    if (*slot.firstOpenFlag) {
        *slot.firstOpenFlag = false;
        log(std::string("FirstOpen ") + slot.name);
        // The flag is already cleared, so the chance is spent for this run even when this switch
        // is off. The show method still applies the gate and the AdAppopen switch, so FirstAppOpen
        // alone is not enough.
        if (remote(&Remote::FirstAppOpen)) (this->*slot.show)();
    }
}

void Ads_Manager::showAppOpenSlot(const AppOpenSlot& slot) {
    if (!admobGate() || !remote(&Remote::AdAppopen)) return;
    const std::string prefix = std::string("Vrel >> Admob: ") + slot.name;
    log(prefix + ":ShowCall");
    if (isAppOpenSlotAvailable(slot)) {
        log(prefix + ":WillDisplay");
        (this->*slot.ad)->show();
        return;
    }
    log(prefix + ": No Ad Loaded");
    // For slot 1 this also replaces an advert that has expired, since an expired advert counts as
    // nothing to show.
    if (slot.reloadWhenNothingToShow) loadAppOpenSlot(slot);
}

void Ads_Manager::destroyAppOpenSlot(const AppOpenSlot& slot) {
    // Taken by reference, so that the reset below empties the manager's own field and not a copy.
    auto& ad = this->*slot.ad;
    if (!ad) return;
    ad->destroy();
    ad.reset();
}
