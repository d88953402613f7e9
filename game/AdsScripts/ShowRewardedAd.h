#pragma once

#include <string>

#include "engine/core/component.h"

class Ads_Manager;

// On a panel with a rewarded button: finds the ad manager each time the panel opens.
class ShowRewardedAd : public eng::Component {
public:
    SN_COMPONENT(ShowRewardedAd)

    eng::Ref<Ads_Manager> mediation;

    void onEnable() override;
    // A handler the scene may wire; it does nothing.
    void ShowAd(std::string RewardType);
};
