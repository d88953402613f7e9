/*
 * Turns text into JSON and JSON values into short text for messages. parseDataJson() scans the
 * brackets in a flat loop before the recursive work starts, so excessive nesting is refused at no
 * cost in stack, and both kinds of failure leave as LoadError. describeJson() walks a value under
 * two limits, one on depth and one on length, so a huge value costs little to quote.
 */
#include "engine/core/json_reading.h"

#include "engine/core/assets.h"
#include "engine/core/load_context.h"

namespace eng {

namespace {

// The deepest nesting of brackets outside strings, and the line where it first passes the limit.
bool nestingWithinLimit(std::string_view text, int& lineOfExcess) {
    // Brackets are counted, not matched: a stray closing one just lowers the depth, and the parser
    // is left to refuse the text.
    int depth = 0, line = 1;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') ++line;
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and expose brackets
            // inside it.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // 128 open brackets pass; the 129th fails.
            if (++depth > kMaxJsonDepth) {
                lineOfExcess = line;
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

constexpr std::size_t kDescribeLength = 80;
constexpr int kDescribeDepth = 3;

// A text cut to its first bytes, quoted: a cut through a character of several bytes leaves bytes
// that are not UTF-8, shown as a replacement character (dumping them as they are throws).
std::string quotedStart(const std::string& text) {
    return nlohmann::json(text.substr(0, kDescribeLength))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void describeInto(const nlohmann::json& j, std::string& out, int depth) {
    // The length is tested before a value is added, not after, so the text can overshoot;
    // describeJson() makes the final cut.
    if (out.size() > kDescribeLength) return;
    if (j.is_string()) {
        out += quotedStart(j.get_ref<const std::string&>());
        return;
    }
    if (!j.is_structured()) {
        out += j.dump();
        return;
    }
    const bool array = j.is_array();
    // [[[[1]]]] comes out as [[[[...]]]], as the fourth bracket is at depth 3. Empty containers
    // are still written as [] or {}.
    if (depth >= kDescribeDepth && !j.empty()) {
        out += array ? "[...]" : "{...}";
        return;
    }
    out += array ? '[' : '{';
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) out += ", ";
        first = false;
        if (out.size() > kDescribeLength) {
            out += "...";
            break;
        }
        // Only objects have keys; asking an array's iterator for one throws.
        if (!array) out += quotedStart(it.key()) + ": ";
        describeInto(*it, out, depth + 1);
    }
    out += array ? ']' : '}';
}

} // namespace

nlohmann::json parseDataJson(std::string_view text, std::string_view fileName) {
    int line = 0;
    if (!nestingWithinLimit(text, line))
        throw LoadError(std::string(fileName) + ": line " + std::to_string(line) + ": nested deeper than " +
                        std::to_string(kMaxJsonDepth) + " levels");
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw LoadError(std::string(fileName) + ": not valid JSON: " + Assets::describeJsonError(e));
    }
}

std::string describeJson(const nlohmann::json& value) {
    std::string out;
    describeInto(value, out, 0);
    // A text of 81 to 88 bytes stays whole; one of 89 becomes 80 bytes and the dots, 83 in all.
    if (out.size() > kDescribeLength + 8) out = out.substr(0, kDescribeLength) + "...";
    return out;
}

} // namespace eng
