#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace svc::remoteconfig {

// The configuration in use: key to value. Each getter returns the default when the key is missing
// or holds another type of value.
class RuntimeConfig {
public:
    RuntimeConfig() = default;
    explicit RuntimeConfig(nlohmann::json values) : values_(std::move(values)) {}

    int getInt(std::string_view key, int defaultValue = 0) const;
    std::int64_t getLong(std::string_view key, std::int64_t defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0) const;
    bool getBool(std::string_view key, bool defaultValue = false) const;
    std::string getString(std::string_view key, std::string defaultValue = {}) const;

    const nlohmann::json& values() const { return values_; }

private:
    const nlohmann::json* find(std::string_view key) const;

    nlohmann::json values_ = nlohmann::json::object();
};

} // namespace svc::remoteconfig
