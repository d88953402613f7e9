#include "services/attribution/json_lines_attribution.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "services/core/private_values.h"

namespace svc::attribution {

std::string_view to_string(MediationNetwork network) {
    switch (network) {
    case MediationNetwork::ApplovinMax:
        return "applovin_max";
    case MediationNetwork::GoogleAdMob:
        return "google_admob";
    case MediationNetwork::Custom:
        break;
    }
    return "custom";
}

JsonLinesAttribution::JsonLinesAttribution(std::filesystem::path file, const eng::Clock& clock)
    : file_(std::move(file)), clock_(clock) {}

void JsonLinesAttribution::logAdRevenue(const AdRevenue& revenue) {
    nlohmann::ordered_json line;
    line["time"] = eng::formatUtc(clock_.nowUtc());
    line["monetizationNetwork"] = revenue.monetizationNetwork;
    line["mediationNetwork"] = to_string(revenue.mediationNetwork);
    line["revenue"] = revenue.revenue;
    line["currency"] = revenue.currency;
    nlohmann::ordered_json extra = nlohmann::ordered_json::object(),
                           shownExtra = nlohmann::ordered_json::object();
    for (const auto& [key, value] : revenue.additionalParameters) {
        extra[key] = value;
        shownExtra[key] = isPrivateValueName(key) ? "***" : value;
    }
    line["additionalParameters"] = extra;
    const auto dump = [](const nlohmann::ordered_json& j) {
        return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    file_.append(dump(line));
    line["additionalParameters"] = shownExtra;
    eng::Log::debug("Attribution ad revenue " + dump(line));
}

} // namespace svc::attribution
