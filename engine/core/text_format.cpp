/*
 * Turns numbers into text and fills numbered placeholders. Floating values go through
 * floatingText, which asks to_chars for the shortest scientific form and hands it to layout to be
 * rearranged. Integers go straight to std::to_string. substitute takes arguments that are already
 * text and makes one pass from left to right, so braces inside an argument are copied, not read as
 * placeholders.
 */
#include "engine/core/text_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace eng::text_format_detail {
namespace {

// Lays out a shortest round-trip number given as to_chars' scientific form ("-1.25e+02") the way the
// designers' lines expect: plain digits while the exponent is in [-4, fixedLimit), otherwise
// scientific with a capital E and at least two exponent digits ("1E+20", "1.5E-07").
std::string layout(std::string_view scientific, int fixedLimit) {
    std::string out;
    if (scientific.front() == '-') {
        out += '-';
        scientific.remove_prefix(1);
    }
    const std::size_t e = scientific.find('e');
    std::string digits(1, scientific[0]);
    // An 'e' at index 1 means there is no fraction; otherwise index 1 is the point and is skipped,
    // so "1.25e+02" gives the digits 125.
    if (e > 1) digits.append(scientific.substr(2, e - 2));
    const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());
    const int count = static_cast<int>(digits.size());

    if (exponent >= -4 && exponent < fixedLimit) {
        if (exponent < 0) {
            out += "0.";
            // For 1.5e-03 this adds two zeros before the digits 15, giving 0.0015.
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else if (count <= exponent + 1) {
            out += digits;
            out.append(static_cast<std::size_t>(exponent + 1 - count), '0');
        } else {
            out.append(digits, 0, static_cast<std::size_t>(exponent + 1));
            out += '.';
            out.append(digits, static_cast<std::size_t>(exponent + 1));
        }
        return out;
    }
    out += digits[0];
    if (count > 1) {
        out += '.';
        out.append(digits, 1);
    }
    const int magnitude = std::abs(exponent);
    out += exponent < 0 ? "E-" : "E+";
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

template <class F> std::string floatingText(F value, int fixedLimit) {
    // NaN and infinities must return before layout, which relies on finding an 'e' that their text
    // lacks.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    return layout(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), fixedLimit);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::string integerText(long long value) {
    return std::to_string(value);
}
std::string unsignedText(unsigned long long value) {
    return std::to_string(value);
}

// The digit counts at which plain layout gives way to scientific: 7 for floats, 15 for doubles.
std::string floatText(float value) {
    // Passed on as a float, not widened: 0.1f shows as 0.1, while as a double it would show extra
    // digits.
    return floatingText(value, 7);
}
std::string doubleText(double value) {
    return floatingText(value, 15);
}

std::string substitute(std::string_view fmt, std::span<const std::string> args) {
    std::string out;
    out.reserve(fmt.size());
    std::size_t i = 0;
    while (i < fmt.size()) {
        const char c = fmt[i];
        // "{{{0}}}" with the argument 7 gives "{7}": each outer pair becomes one brace and the
        // middle is a placeholder.
        if ((c == '{' || c == '}') && i + 1 < fmt.size() && fmt[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c == '{') {
            std::size_t end = i + 1;
            while (end < fmt.size() && isDigit(fmt[end]))
                ++end;
            const std::size_t digitCount = end - i - 1;
            // Nine digits at most keep the index from overflowing.
            if (digitCount > 0 && digitCount <= 9 && end < fmt.size() && fmt[end] == '}') {
                std::size_t index = 0;
                std::from_chars(fmt.data() + i + 1, fmt.data() + end, index);
                if (index < args.size()) {
                    out += args[index];
                    i = end + 1;
                    continue;
                }
            }
        }
        // A placeholder that failed the tests above is copied too: its brace here, the rest as
        // plain text.
        out += c;
        ++i;
    }
    return out;
}

} // namespace eng::text_format_detail
