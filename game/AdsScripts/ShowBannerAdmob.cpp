/*
 * One lookup through liveAdManagerOnline decides both banner moves: a null result ends onEnable
 * before either position is sent, so they are requested together or not at all.
 */
#include "game/AdsScripts/ShowBannerAdmob.h"

#include "engine/core/registration.h"
#include "game/AdsScripts/AdTriggerChecks.h"

SN_REGISTER_COMPONENT(ShowBannerAdmob, eng::Component) {
    r.field("_BannerPosition", &ShowBannerAdmob::_BannerPosition);
    r.field("_Banner2Position", &ShowBannerAdmob::_Banner2Position);
}

void ShowBannerAdmob::onEnable() {
    Ads_Manager* ads = liveAdManagerOnline();
    if (!ads) return;
    ads->ResetBannerPos(_BannerPosition);
    ads->ResetBanner2Pos(_Banner2Position);
}
