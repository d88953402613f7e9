/*
 * Turns the services' JSON text into a ServiceSettings, or into a message that says what is wrong.
 * Parsing is strict: the first unknown key or unfitting value ends it, and the partly filled
 * settings are dropped. Settings that are absent keep the defaults of the struct.
 */
#include "services/runtime/service_settings.h"

#include <nlohmann/json.hpp>

namespace svc {

std::variant<ServiceSettings, std::string> parseServiceSettings(std::string_view text) {
    using Json = nlohmann::json;
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next line
    // reports.
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::string("it is not a JSON object");
    ServiceSettings s;
    for (const auto& [key, v] : doc.items()) {
        if (key == "adsProfile") {
            if (!v.is_string()) return std::string("\"adsProfile\" should be a file under the assets folder");
            s.adsProfile = v.get<std::string>();
        } else if (key == "remoteConfig") {
            if (!v.is_object()) return std::string("\"remoteConfig\" should be an object");
            for (const auto& [field, value] : v.items()) {
                // The type and range are part of each condition, so a known field with a bad value
                // falls through to the last branch like an unknown one. A timeoutSeconds of 60 is
                // taken, while 0 or 61 gives the error.
                if (field == "url" && value.is_string()) {
                    s.remoteConfigUrl = value.get<std::string>();
                } else if (field == "timeoutSeconds" && value.is_number() && value.get<double>() > 0 &&
                           value.get<double>() <= 60) {
                    s.timeoutSeconds = value.get<double>();
                } else if (field == "keys" && value.is_object()) {
                    for (const auto& [name, type] : value.items()) {
                        // A type that is not a string becomes nullopt and shares the message for
                        // an unknown type name.
                        auto parsed = type.is_string() ? remoteconfig::parseValueType(type.get<std::string>())
                                                       : std::nullopt;
                        if (!parsed)
                            return "remoteConfig.keys." + name +
                                   " should be \"int\", \"float\", \"bool\" or \"string\"";
                        s.keys[name] = *parsed;
                    }
                } else {
                    return "remoteConfig." + field +
                           " is unknown or has a wrong value (url: a text, timeoutSeconds: 0 to 60, keys: an "
                           "object)";
                }
            }
        } else {
            return "\"" + key + "\" is not a setting of the services";
        }
    }
    return s;
}

} // namespace svc
