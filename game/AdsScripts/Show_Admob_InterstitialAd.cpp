/*
 * Each opening makes one request through a freshly looked-up ad manager; the component keeps no
 * state.
 */
#include "game/AdsScripts/Show_Admob_InterstitialAd.h"

#include "engine/core/registration.h"
#include "game/AdsScripts/AdTriggerChecks.h"

SN_REGISTER_COMPONENT(Show_Admob_InterstitialAd, eng::Component) {}

void Show_Admob_InterstitialAd::onEnable() {
    if (Ads_Manager* ads = liveAdManagerOnline()) ads->ShowInterstitial();
}
