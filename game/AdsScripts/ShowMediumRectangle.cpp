/*
 * Opening and closing each look the ad manager up anew, so no pointer is kept between the show and
 * the hide.
 */
#include "game/AdsScripts/ShowMediumRectangle.h"

#include "engine/core/registration.h"
#include "game/AdsScripts/AdTriggerChecks.h"

SN_REGISTER_COMPONENT(ShowMediumRectangle, eng::Component) {}

void ShowMediumRectangle::onEnable() {
    if (Ads_Manager* ads = liveAdManagerOnline()) ads->ShowMediumBanner();
}

void ShowMediumRectangle::onDisable() {
    if (Ads_Manager* ads = liveAdManagerOnline()) ads->HideMediumBanner();
}
