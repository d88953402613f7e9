#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "services/remoteconfig/config_document.h"

namespace svc {

// The game's settings for its services, in assets/data/services.json:
//   { "remoteConfig": { "url": "file:data/remote_config.json", "timeoutSeconds": 4,
//                       "keys": { "GameplayAdsDealy": "int", "AdBanner": "bool", ... } },
//     "adsProfile": "data/ads_profile.json" }
struct ServiceSettings {
    std::string remoteConfigUrl = "file:data/remote_config.json";
    double timeoutSeconds = 4;
    remoteconfig::KeySchema keys;
    std::string adsProfile = "data/ads_profile.json"; // under the assets folder

    static constexpr std::string_view kAsset = "data/services.json";
};

std::variant<ServiceSettings, std::string> parseServiceSettings(std::string_view text);

} // namespace svc
