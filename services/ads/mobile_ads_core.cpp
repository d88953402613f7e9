/*
 * Decides how each simulated load ends, and gives the adverts their screen anchor and caption. A
 * load passes three checks in order: the connection, whether the profile knows the ad unit, and
 * the unit's own failure plan. The first check that fails supplies the error, and an empty result
 * means the load fills.
 */
#include "services/ads/mobile_ads_core.h"

#include "engine/core/application.h"

namespace svc::ads {

// With no application there is nothing to ask, so a null app counts as online.
bool MobileAdsCore::online() const {
    return !app || app->reachability() != eng::Reachability::NotReachable;
}

std::optional<LoadAdError> MobileAdsCore::nextLoad(const std::string& adUnitId) {
    if (!online())
        return LoadAdError{AdErrorCode::NetworkError, "com.simulated.ads", "Network error: no connection"};
    int attempt;
    {
        std::lock_guard lock(mutex_);
        // Attempts count from 0 for each ad unit. An offline load has already returned, so it uses
        // up no attempt.
        attempt = attempts_[adUnitId]++;
    }
    if (!profile.knows(adUnitId))
        return LoadAdError{AdErrorCode::InvalidRequest, "com.simulated.ads",
                           "Invalid request: no such ad unit"};
    const AdUnitBehaviour& b = profile.unit(adUnitId);
    if (!b.loadFails(attempt)) return std::nullopt;
    // A failure name that is not in the table is reported as NoFill.
    const AdErrorCode code = adErrorCodeFromName(b.failureCode).value_or(AdErrorCode::NoFill);
    return LoadAdError{code, "com.simulated.ads",
                       code == AdErrorCode::NoFill ? "No fill."
                                                   : "Request failed: " + std::string(adErrorCodeName(code))};
}

ScreenAnchor MobileAdsCore::anchorOf(AdPosition position) {
    switch (position) {
    case AdPosition::Top:
        return ScreenAnchor::TopCenter;
    case AdPosition::Bottom:
        return ScreenAnchor::BottomCenter;
    case AdPosition::TopLeft:
        return ScreenAnchor::TopLeft;
    case AdPosition::TopRight:
        return ScreenAnchor::TopRight;
    case AdPosition::BottomLeft:
        return ScreenAnchor::BottomLeft;
    case AdPosition::BottomRight:
        return ScreenAnchor::BottomRight;
    case AdPosition::Center:
        break;
    }
    return ScreenAnchor::Centered;
}

std::string MobileAdsCore::caption(const char* format, const std::string& adUnitId) const {
    return std::string("TEST ADVERT - ") + format + " (" + profile.unit(adUnitId).networkName + ")";
}

} // namespace svc::ads
