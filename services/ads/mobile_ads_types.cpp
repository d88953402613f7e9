/*
 * Translates ad error codes to and from their names through one table, and works out adaptive
 * banner sizes in dp.
 */
#include "services/ads/mobile_ads_types.h"

#include <algorithm>
#include <cmath>

#include "services/core/name_table.h"
#include "services/core/screen_overlay.h"

namespace svc::ads {

namespace {
constexpr NameTable<AdErrorCode, 5> kNames{{
    {AdErrorCode::InternalError, "INTERNAL_ERROR"},
    {AdErrorCode::InvalidRequest, "INVALID_REQUEST"},
    {AdErrorCode::NetworkError, "NETWORK_ERROR"},
    {AdErrorCode::NoFill, "NO_FILL"},
    {AdErrorCode::AlreadyShown, "AD_REUSED"},
}};
} // namespace

std::string_view adErrorCodeName(AdErrorCode code) {
    return nameIn(kNames, code, "INTERNAL_ERROR");
}

std::optional<AdErrorCode> adErrorCodeFromName(std::string_view name) {
    return valueIn(kNames, name);
}

AdSize AdSize::anchoredAdaptive(float widthDp) {
    // The height is 15% of the width, rounded, then held to 50 to 90: 400 dp gives 60, 320 gives
    // 48 and so 50, 728 gives 109 and so 90.
    return {widthDp, std::clamp(std::round(widthDp * 0.15f), 50.0f, 90.0f), false};
}

AdSize AdSize::fullWidthAnchoredAdaptive(int screenWidthPx, int screenHeightPx) {
    // Dividing pixels by the density gives the dp that anchoredAdaptive expects.
    AdSize size = anchoredAdaptive(screenWidthPx / ScreenOverlay::density(screenWidthPx, screenHeightPx));
    size.fullWidth = true;
    return size;
}

} // namespace svc::ads
