#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svc::ads {

// The records and enumerations of the ad SDK's interface (MobileAds).

enum class AdErrorCode {
    InternalError = 0,
    InvalidRequest = 1,
    NetworkError = 2,
    NoFill = 3,
    AlreadyShown = 4
};
std::string_view adErrorCodeName(AdErrorCode code); // "NO_FILL"
std::optional<AdErrorCode> adErrorCodeFromName(std::string_view name);

// A load or show error: a code, the SDK's domain and a message for people.
struct AdError {
    AdErrorCode code = AdErrorCode::InternalError;
    std::string domain = "com.simulated.ads";
    std::string message;
    std::string getMessage() const { return message; }
};
using LoadAdError = AdError;

// A paid impression: micros of the currency.
struct AdValue {
    std::string currencyCode = "USD";
    std::int64_t value = 0;
};

enum class AdapterState { NotReady = 0, Ready = 1 };
struct AdapterStatus {
    AdapterState initializationState = AdapterState::NotReady;
    std::string description;
    int latency = 0; // milliseconds the adapter took
};
// Adapter class name to its status, in the SDK's order.
struct InitializationStatus {
    std::vector<std::pair<std::string, AdapterStatus>> adapterStatusMap;
};

// Banner positions; the numbers are the SDK's.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

// A banner size in dp. fullWidth sizes take the screen's width (adaptive and smart banners).
struct AdSize {
    float width = 320, height = 50;
    bool fullWidth = false;

    static AdSize banner() { return {320, 50, false}; }
    static AdSize leaderboard() { return {728, 90, false}; }
    static AdSize smartBanner() { return {0, 50, true}; }
    // An anchored adaptive banner as wide as widthDp: its height follows the width, 50 to 90 dp.
    static AdSize anchoredAdaptive(float widthDp);
    static AdSize fullWidthAnchoredAdaptive(int screenWidthPx, int screenHeightPx);
};

// An ad request: the simulated network reads nothing from it.
struct AdRequest {};

} // namespace svc::ads
