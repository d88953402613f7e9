#pragma once

#include "engine/core/component.h"

// On a panel: each time it opens, asks for the mediation network's interstitial (shown when it is
// ready and switched on, else loaded). Nothing happens offline or without an ad manager.
class Show_Admob_InterstitialAd : public eng::Component {
public:
    SN_COMPONENT(Show_Admob_InterstitialAd)

    void onEnable() override;
};
