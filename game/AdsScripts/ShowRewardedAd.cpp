/*
 * Each opening searches the world again and overwrites mediation, so a reference found at an
 * earlier opening is not carried over.
 */
#include "game/AdsScripts/ShowRewardedAd.h"

#include "engine/core/engine.h"
#include "engine/core/registration.h"
#include "game/AdsScripts/Ads_Manager.h"

SN_REGISTER_COMPONENT(ShowRewardedAd, eng::Component) {
    r.method("ShowAd", &ShowRewardedAd::ShowAd);
}

void ShowRewardedAd::onEnable() {
    mediation = eng::world().findObjectOfType<Ads_Manager>();
}

void ShowRewardedAd::ShowAd(std::string /*RewardType*/) {}
