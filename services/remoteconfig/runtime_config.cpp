/*
 * Looks keys up in a JSON object and hands back typed values, with the caller's default for a
 * missing key or an unfitting type. The getters share find(), which returns null for a missing
 * key.
 */
#include "services/remoteconfig/runtime_config.h"

#include <limits>

namespace svc::remoteconfig {

// The pointer leads into values_ and holds until that changes.
const nlohmann::json* RuntimeConfig::find(std::string_view key) const {
    if (!values_.is_object()) return nullptr;
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &*it;
}

std::int64_t RuntimeConfig::getLong(std::string_view key, std::int64_t defaultValue) const {
    const nlohmann::json* v = find(key);
    if (!v) return defaultValue;
    if (v->is_number_integer()) return v->get<std::int64_t>();
    if (v->is_number_unsigned() &&
        v->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int64_t>::max()))
        return v->get<std::int64_t>();
    return defaultValue;
}

// The range check keeps the cast from cutting a value down: 3000000000 fits in 64 bits but not in
// an int, so the default is returned.
int RuntimeConfig::getInt(std::string_view key, int defaultValue) const {
    const nlohmann::json* v = find(key);
    if (!v || !(v->is_number_integer() || v->is_number_unsigned())) return defaultValue;
    const std::int64_t value = getLong(key, std::numeric_limits<std::int64_t>::min());
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(value);
}

// Whole numbers count too, so 3 reads as 3.0, while getLong() does not accept 2.5.
float RuntimeConfig::getFloat(std::string_view key, float defaultValue) const {
    const nlohmann::json* v = find(key);
    return v && v->is_number() ? v->get<float>() : defaultValue;
}

bool RuntimeConfig::getBool(std::string_view key, bool defaultValue) const {
    const nlohmann::json* v = find(key);
    return v && v->is_boolean() ? v->get<bool>() : defaultValue;
}

std::string RuntimeConfig::getString(std::string_view key, std::string defaultValue) const {
    const nlohmann::json* v = find(key);
    return v && v->is_string() ? v->get<std::string>() : defaultValue;
}

} // namespace svc::remoteconfig
