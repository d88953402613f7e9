#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "services/ads/ad_profile.h"
#include "services/ads/mobile_ads_types.h"
#include "services/core/screen_overlay.h"
#include "services/core/sdk_thread.h"

namespace eng {
class Application;
}

namespace svc::ads {

// What the simulated ad SDK and its adverts share: the profile, the screen, the device and the
// SDK's thread. Adverts hold it weakly; jobs on its thread may use it freely, since the thread
// ends with it.
class MobileAdsCore {
public:
    MobileAdsCore(NetworkProfile profile, ScreenOverlay& overlay, eng::Application* app)
        : profile(std::move(profile)), overlay(overlay), app(app) {}

    // Decides the next load of the ad unit: the error, or nothing when it fills.
    std::optional<LoadAdError> nextLoad(const std::string& adUnitId);
    bool online() const;
    static ScreenAnchor anchorOf(AdPosition position);
    std::string caption(const char* format, const std::string& adUnitId) const;

    const NetworkProfile profile;
    ScreenOverlay& overlay;
    eng::Application* const app;

private:
    std::mutex mutex_;
    std::map<std::string, int> attempts_;

public:
    SdkThread thread; // last: it stops before the rest goes
};

} // namespace svc::ads
