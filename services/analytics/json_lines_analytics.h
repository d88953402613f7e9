#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "engine/core/clock.h"
#include "services/analytics/analytics.h"
#include "services/core/json_lines_file.h"

namespace svc::analytics {

// Appends every event as one JSON line to a file in the data folder:
//   {"time":"2027-01-01T12:00:00Z","event":"ad_impression","parameters":{"ad_platform":"AppLovin",...}}
// and echoes it to the debug log at debug level, with the values of identifying parameters
// (ad unit identifiers) masked there. Sends nothing anywhere.
class JsonLinesAnalytics : public Analytics {
public:
    JsonLinesAnalytics(std::filesystem::path file, const eng::Clock& clock);

    using Analytics::logEvent;
    void logEvent(const std::string& name, const std::vector<Parameter>& parameters) override;

private:
    JsonLinesFile file_;
    const eng::Clock& clock_;
};

} // namespace svc::analytics
