#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace svc::ads {

// The records and enumerations of the mediation SDK's interface (MaxSdk).

enum class MaxErrorCode {
    Unspecified = -1,
    NoFill = 204,
    AdLoadFailed = -5001,
    AdDisplayFailed = -4205,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NoNetwork = -1009,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
    InvalidAdUnitId = -5603,
};
// The SDK's name of a code ("NoFill"), as failure lines show it.
std::string_view maxErrorCodeName(MaxErrorCode code);
std::optional<MaxErrorCode> maxErrorCodeFromName(std::string_view name);

struct MaxErrorInfo {
    MaxErrorCode code = MaxErrorCode::Unspecified;
    std::string message;
};

// An impression or a load, as the SDK describes it with each event.
struct MaxAdInfo {
    std::string adUnitIdentifier;
    std::string adFormat; // "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN"
    std::string networkName;
    std::string placement;
    double revenue = 0; // US dollars; -1 when unknown
};

struct MaxReward {
    std::string label;
    int amount = 0;
};

struct MaxSdkConfiguration {
    bool isSuccessfullyInitialized = true;
    std::string countryCode;
};

// Where banners and medium rectangles stand; the numbers are the SDK's.
enum class MaxBannerPosition {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8
};
using MaxAdViewPosition = MaxBannerPosition;

struct MaxColor {
    float r = 0, g = 0, b = 0, a = 1;
};

} // namespace svc::ads
