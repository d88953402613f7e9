#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svc::attribution {

// The mediation platform an ad revenue came through.
enum class MediationNetwork { ApplovinMax, GoogleAdMob, Custom };
std::string_view to_string(MediationNetwork network);

struct AdRevenue {
    std::string monetizationNetwork; // the ad network that served the impression
    MediationNetwork mediationNetwork = MediationNetwork::ApplovinMax;
    double revenue = 0;
    std::string currency = "USD";
    std::vector<std::pair<std::string, std::string>> additionalParameters; // in the order given
};

// The ad-revenue attribution service.
class Attribution {
public:
    virtual ~Attribution() = default;
    virtual void logAdRevenue(const AdRevenue& revenue) = 0;
};

} // namespace svc::attribution
