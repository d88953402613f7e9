#include "services/ads/mobile_ads_types.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "services/core/screen_overlay.h"

namespace svc::ads {

namespace {
constexpr std::array<std::pair<AdErrorCode, std::string_view>, 5> kNames{{
    {AdErrorCode::InternalError, "INTERNAL_ERROR"},
    {AdErrorCode::InvalidRequest, "INVALID_REQUEST"},
    {AdErrorCode::NetworkError, "NETWORK_ERROR"},
    {AdErrorCode::NoFill, "NO_FILL"},
    {AdErrorCode::AlreadyShown, "AD_REUSED"},
}};
} // namespace

std::string_view adErrorCodeName(AdErrorCode code) {
    for (const auto& [c, name] : kNames)
        if (c == code) return name;
    return "INTERNAL_ERROR";
}

std::optional<AdErrorCode> adErrorCodeFromName(std::string_view name) {
    for (const auto& [c, n] : kNames)
        if (n == name) return c;
    return std::nullopt;
}

AdSize AdSize::anchoredAdaptive(float widthDp) {
    return {widthDp, std::clamp(std::round(widthDp * 0.15f), 50.0f, 90.0f), false};
}

AdSize AdSize::fullWidthAnchoredAdaptive(int screenWidthPx, int screenHeightPx) {
    AdSize size = anchoredAdaptive(screenWidthPx / ScreenOverlay::density(screenWidthPx, screenHeightPx));
    size.fullWidth = true;
    return size;
}

} // namespace svc::ads
