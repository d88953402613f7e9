#include "services/remoteconfig/config_document.h"

#include <limits>

#include "engine/core/json_reading.h"

namespace svc::remoteconfig {

std::optional<ValueType> parseValueType(std::string_view name) {
    if (name == "int") return ValueType::Int;
    if (name == "float") return ValueType::Float;
    if (name == "bool") return ValueType::Bool;
    if (name == "string") return ValueType::String;
    return std::nullopt;
}

std::string_view to_string(ValueType type) {
    switch (type) {
    case ValueType::Int:
        return "an integer";
    case ValueType::Float:
        return "a number";
    case ValueType::Bool:
        return "true or false";
    case ValueType::String:
        break;
    }
    return "a text";
}

namespace {

bool fits(const nlohmann::json& v, ValueType type) {
    switch (type) {
    case ValueType::Int:
        if (v.is_number_integer())
            return v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                   v.get<std::int64_t>() <= std::numeric_limits<int>::max();
        return v.is_number_unsigned() &&
               v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max());
    case ValueType::Float:
        return v.is_number();
    case ValueType::Bool:
        return v.is_boolean();
    case ValueType::String:
        return v.is_string();
    }
    return false;
}

} // namespace

std::variant<nlohmann::json, std::string> parseConfigDocument(std::string_view text, const KeySchema& schema,
                                                              std::vector<std::string>* skipped) {
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return std::string("the body is not JSON");
    if (!doc.is_object()) return std::string("the body is not a JSON object of keys and values");
    nlohmann::json values = nlohmann::json::object();
    for (auto& [key, value] : doc.items()) {
        std::string problem;
        if (!(value.is_boolean() || value.is_number() || value.is_string()))
            problem = eng::describeJson(key) + " holds " + value.type_name() + ", not a single value";
        else if (auto it = schema.find(key); it != schema.end() && !fits(value, it->second))
            problem = "\"" + key + "\" should be " + std::string(to_string(it->second)) + ", not " +
                      eng::describeJson(value);
        if (problem.empty())
            values[key] = std::move(value);
        else if (skipped)
            skipped->push_back(std::move(problem));
    }
    return values;
}

} // namespace svc::remoteconfig
