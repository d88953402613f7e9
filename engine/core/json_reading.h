#pragma once

// Reading data files (scenes, templates, data records) as JSON, which is untrusted input: nesting
// is limited before anything walks the value, and values are quoted in messages only briefly.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

// Far beyond what a scene needs (a few levels of children hold about 15) and far below what
// walking the value would take of the stack.
constexpr int kMaxJsonDepth = 128;

// Parses a data file's text. Throws LoadError naming the file when the text is not JSON or nests
// deeper than kMaxJsonDepth.
nlohmann::json parseDataJson(std::string_view text, std::string_view fileName);

// A short, single-line rendering of a value for an error message: deep or long values are cut.
std::string describeJson(const nlohmann::json& value);

} // namespace eng
