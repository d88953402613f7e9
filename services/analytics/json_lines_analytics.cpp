/*
 * Builds two JSON texts in one pass over an event's parameters: the full line for the file and a
 * masked one for the debug log.
 */
#include "services/analytics/json_lines_analytics.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "services/core/private_values.h"

namespace svc::analytics {

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file, const eng::Clock& clock)
    : file_(std::move(file)), clock_(clock) {}

void JsonLinesAnalytics::logEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    nlohmann::ordered_json line, shown;
    line["time"] = eng::formatUtc(clock_.nowUtc());
    line["event"] = name;
    // Set first, so an event without parameters still writes {}.
    line["parameters"] = nlohmann::ordered_json::object();
    shown = nlohmann::ordered_json::object();
    for (const Parameter& p : parameters) {
        // Keeps the value's own type: numbers stay unquoted.
        std::visit([&](const auto& v) { line["parameters"][p.name] = v; }, p.value);
        shown[p.name] =
            isPrivateValueName(p.name) ? nlohmann::ordered_json("***") : line["parameters"][p.name];
    }
    // Invalid UTF-8 is replaced, where the default handler would throw.
    file_.append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    eng::Log::debug("Analytics event " + name + " " +
                    shown.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

} // namespace svc::analytics
