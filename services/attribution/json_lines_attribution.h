#pragma once

#include <filesystem>

#include "engine/core/clock.h"
#include "services/attribution/attribution.h"
#include "services/core/json_lines_file.h"

namespace svc::attribution {

// Appends every ad revenue as one JSON line to a file in the data folder:
//   {"time":"...","monetizationNetwork":"...","mediationNetwork":"applovin_max","revenue":0.002,
//    "currency":"USD","additionalParameters":{"ad_unit":"...","ad_type":"BANNER"}}
// and echoes it to the debug log at debug level, ad unit identifiers masked. Sends nothing anywhere.
class JsonLinesAttribution : public Attribution {
public:
    JsonLinesAttribution(std::filesystem::path file, const eng::Clock& clock);
    void logAdRevenue(const AdRevenue& revenue) override;

private:
    JsonLinesFile file_;
    const eng::Clock& clock_;
};

} // namespace svc::attribution
