#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace svc::remoteconfig {

enum class ValueType { Int, Float, Bool, String };
std::optional<ValueType> parseValueType(std::string_view name);
std::string_view to_string(ValueType type);

// The types the game expects of its keys; a key not listed may hold any single value.
using KeySchema = std::map<std::string, ValueType, std::less<>>;

// Reads a configuration document: one JSON object of keys to single values (true or false, a
// number or a text). A body that is anything else is refused whole, with a message saying what is
// wrong. Within the object each key stands alone, as each typed getter of the service reads its
// own: a key holding something other than a single value, or a listed key with a value of another
// type, is left out (its getter gives the default) and said in `skipped`, one line a key.
std::variant<nlohmann::json, std::string> parseConfigDocument(std::string_view text, const KeySchema& schema,
                                                              std::vector<std::string>* skipped = nullptr);

} // namespace svc::remoteconfig
