#pragma once

#include "engine/core/engine.h"
#include "game/AdsScripts/Ads_Manager.h"

// The test the panels' ad triggers share: the ad manager is alive and the device is online. Null
// otherwise, and the trigger then does nothing.
inline Ads_Manager* liveAdManagerOnline() {
    Ads_Manager* ads = Ads_Manager::instance.get();
    if (!ads || !eng::app().isOnline()) return nullptr;
    return ads;
}
