#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace svc::remoteconfig {

enum class ValueType { Int, Float, Bool, String };
std::optional<ValueType> parseValueType(std::string_view name);
std::string_view to_string(ValueType type);

// The types the game expects of its keys; a key not listed may hold any single value.
using KeySchema = std::map<std::string, ValueType, std::less<>>;

// Reads a configuration document: one JSON object of keys to single values (true or false, a
// number or a text). Anything else, or a listed key with a value of another type, rejects the whole
// document with a message saying what is wrong: values are never taken from a bad document.
std::variant<nlohmann::json, std::string> parseConfigDocument(std::string_view text, const KeySchema& schema);

} // namespace svc::remoteconfig
