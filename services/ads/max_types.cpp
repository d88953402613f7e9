#include "services/ads/max_types.h"

#include <array>
#include <utility>

namespace svc::ads {

namespace {
constexpr std::array<std::pair<MaxErrorCode, std::string_view>, 10> kNames{{
    {MaxErrorCode::Unspecified, "Unspecified"},
    {MaxErrorCode::NoFill, "NoFill"},
    {MaxErrorCode::AdLoadFailed, "AdLoadFailed"},
    {MaxErrorCode::AdDisplayFailed, "AdDisplayFailed"},
    {MaxErrorCode::NetworkError, "NetworkError"},
    {MaxErrorCode::NetworkTimeout, "NetworkTimeout"},
    {MaxErrorCode::NoNetwork, "NoNetwork"},
    {MaxErrorCode::FullscreenAdAlreadyShowing, "FullscreenAdAlreadyShowing"},
    {MaxErrorCode::FullscreenAdNotReady, "FullscreenAdNotReady"},
    {MaxErrorCode::InvalidAdUnitId, "InvalidAdUnitId"},
}};
} // namespace

std::string_view maxErrorCodeName(MaxErrorCode code) {
    for (const auto& [c, name] : kNames)
        if (c == code) return name;
    return "Unspecified";
}

std::optional<MaxErrorCode> maxErrorCodeFromName(std::string_view name) {
    for (const auto& [c, n] : kNames)
        if (n == name) return c;
    return std::nullopt;
}

} // namespace svc::ads
