/*
 * Pairs each mediation error code with its name in one table, which serves the lookups in both
 * directions.
 */
#include "services/ads/max_types.h"

#include "services/core/name_table.h"

namespace svc::ads {

namespace {
// A new code needs a row here, or a profile that names it as a failureCode is refused. Changing a
// spelling likewise changes which profiles parse.
constexpr NameTable<MaxErrorCode, 10> kNames{{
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
    return nameIn(kNames, code, "Unspecified");
}

std::optional<MaxErrorCode> maxErrorCodeFromName(std::string_view name) {
    return valueIn(kNames, name);
}

} // namespace svc::ads
