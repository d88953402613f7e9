#pragma once

#include "engine/core/component.h"
#include "services/ads/max_types.h"

// On a panel: each time it opens, both banners of the mediation network move to the positions set
// here (the second one only once it has loaded). Nothing happens offline or without an ad manager.
class ShowBannerAdmob : public eng::Component {
public:
    SN_COMPONENT(ShowBannerAdmob)

    svc::ads::MaxBannerPosition _BannerPosition = svc::ads::MaxBannerPosition::TopCenter;
    svc::ads::MaxBannerPosition _Banner2Position = svc::ads::MaxBannerPosition::TopCenter;

    void onEnable() override;
};
