#pragma once

#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

namespace text_format_detail {
std::string integerText(long long value);
std::string unsignedText(unsigned long long value);
std::string floatText(float value);
std::string doubleText(double value);
std::string substitute(std::string_view fmt, std::span<const std::string> args);
template <class> inline constexpr bool kNoTextForm = false;
} // namespace text_format_detail

// The text a value shows as in a designer's line: numbers in their shortest round-trip form
// ("2.5", "150", "1E+20"), bools as "True"/"False", enums and other types through a to_string
// overload found next to the type (an enum without one shows its number).
template <class T> std::string toText(const T& value) {
    using namespace text_format_detail;
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (requires { to_string(value); }) {
            return std::string(to_string(value));
        } else {
            return toText(static_cast<std::underlying_type_t<T>>(value));
        }
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return integerText(value);
    } else if constexpr (std::is_integral_v<T>) {
        return unsignedText(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return floatText(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return doubleText(static_cast<double>(value));
    } else if constexpr (std::is_pointer_v<T> && std::is_convertible_v<T, std::string_view>) {
        return value ? std::string(value) : std::string();
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (requires { to_string(value); }) {
        return std::string(to_string(value));
    } else {
        static_assert(kNoTextForm<T>, "formatText: give this type a to_string overload");
    }
}

// Fills a designer's line: "{0}", "{1}" … become the arguments, "{{" and "}}" literal braces.
// Anything else in braces, an index with no argument, or a lone brace is left as written.
template <class... A> std::string formatText(std::string_view fmt, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return text_format_detail::substitute(fmt, {});
    } else {
        const std::string texts[] = {toText(args)...};
        return text_format_detail::substitute(fmt, texts);
    }
}

} // namespace eng
