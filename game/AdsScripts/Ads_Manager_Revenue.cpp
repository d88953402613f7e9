// Every paid impression of the mediation network goes to analytics and to attribution, as the
// SDK reports it: nothing is filtered, rounded or converted.

#include "game/AdsScripts/Ads_Manager.h"
#include "services/runtime/services.h"

void Ads_Manager::OnAdRevenuePaidEvent(const std::string& /*adUnitId*/, const AdInfo& adInfo) {
    svc::Services* services = svc::Services::current();
    if (!services) return;
    services->analytics().logEvent("ad_impression", {{"ad_platform", "AppLovin"},
                                                     {"ad_source", adInfo.networkName},
                                                     {"ad_unit_name", adInfo.adUnitIdentifier},
                                                     {"ad_format", adInfo.adFormat},
                                                     {"value", adInfo.revenue},
                                                     {"currency", "USD"}});
    svc::attribution::AdRevenue revenue;
    revenue.monetizationNetwork = adInfo.networkName;
    revenue.mediationNetwork = svc::attribution::MediationNetwork::ApplovinMax;
    revenue.revenue = adInfo.revenue;
    revenue.currency = "USD";
    revenue.additionalParameters = {{"ad_unit", adInfo.adUnitIdentifier}, {"ad_type", adInfo.adFormat}};
    services->attribution().logAdRevenue(revenue);
}
