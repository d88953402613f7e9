/*
 * Checks how formatText fills numbered placeholders and how toText writes numbers. Tables of input
 * and expected text cover the syntax and the number forms, and direct calls cover each kind of
 * argument. The rule throughout the syntax cases is that a placeholder which cannot be filled
 * stays in the text as written, so bad text never fails.
 */
#include "engine/core/text_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace eng {
namespace {

enum class Dish { Wrap, Plate };
std::string_view to_string(Dish dish) {
    return dish == Dish::Wrap ? "wrap" : "plate";
}
// Has no to_string, unlike Dish, so it is written as its underlying number: 7, not the character
// with that code.
enum class Unnamed : std::uint8_t { A = 7 };

TEST(TextFormatTest, PlaceholderSyntax) {
    struct Case {
        const char* fmt;
        const char* expected;
    };
    // All cases get the arguments "garlic" and 12. In "{{{0}}}" the first two braces give one
    // literal brace, {0} gives garlic, and the last two close it: "{garlic}". An index too large
    // for any integer type must be left alone, not wrapped round to a valid one.
    const Case cases[] = {
        {"{0} orders, {1} tips", "garlic orders, 12 tips"},
        {"{1}{0}{1}", "12garlic12"},
        {"{00}", "garlic"},
        {"{{0}} is literal", "{0} is literal"},
        {"{{{0}}}", "{garlic}"},
        {"{2} has no argument", "{2} has no argument"},
        {"{name} stays", "{name} stays"},
        {"{ 0} {0 } {-1} {0:F2} {0,5}", "{ 0} {0 } {-1} {0:F2} {0,5}"},
        {"{0", "{0"},
        {"unmatched } and { braces", "unmatched } and { braces"},
        {"}", "}"},
        {"{99999999999999999999}", "{99999999999999999999}"},
        {"", ""},
        {"🌯 {0} — ½ price ✓", "🌯 garlic — ½ price ✓"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatText(c.fmt, "garlic", 12), c.expected) << c.fmt;
    }
    // Doubled braces shrink to one even when there are no arguments, while {0} stays because
    // nothing can fill it.
    EXPECT_EQ(formatText("{{no args}} {0}"), "{no args} {0}");
}

TEST(TextFormatTest, NumbersInShortestRoundTripForm) {
    struct Case {
        double value;
        bool asFloat;
        const char* expected;
    };
    // Large values turn to exponent form at different points: a float is plain at 1234567 but not
    // at 1e7, a double plain at 1e14 but not at 1e15. For small ones 0.0001 is plain and 0.00001
    // is not. Exponents carry a sign and at least two digits.
    const Case cases[] = {
        {2.5, true, "2.5"},
        {150, true, "150"},
        {0.1, true, "0.1"}, // not 0.100000001: shortest for a float
        {0.1, false, "0.1"},
        {-3.75, false, "-3.75"},
        {0, false, "0"},
        {1234567, true, "1234567"},
        {1e7, true, "1E+07"},
        {100000000000000, false, "100000000000000"},
        {1e15, false, "1E+15"},
        {0.0001, false, "0.0001"},
        {0.00001, false, "1E-05"},
        {1.5e-7, true, "1.5E-07"},
        {-2.5e100, false, "-2.5E+100"},
        {1.0 / 3.0, false, "0.3333333333333333"},
        {std::numeric_limits<double>::infinity(), false, "Infinity"},
        {-std::numeric_limits<double>::infinity(), true, "-Infinity"},
        {std::numeric_limits<double>::quiet_NaN(), true, "NaN"},
    };
    for (const Case& c : cases) {
        // The cast picks the float overload; passed as a double, the narrowed 0.1 would show its
        // extra digits.
        const std::string text = c.asFloat ? toText(static_cast<float>(c.value)) : toText(c.value);
        EXPECT_EQ(text, c.expected) << c.value << (c.asFloat ? "f" : "");
    }
}

TEST(TextFormatTest, ArgumentTypes) {
    const std::string owned = "owned";
    const std::string_view view = "view";
    const char* none = nullptr;
    // The null pointer is written as nothing, which leaves the space before it at the end of the
    // result.
    EXPECT_EQ(formatText("{0} {1} {2} {3}", owned, view, "literal", none), "owned view literal ");
    EXPECT_EQ(formatText("{0} {1}", true, false), "True False");
    // A char is written as a character, but a uint8_t as a number, although both are one byte.
    EXPECT_EQ(formatText("{0}{1}", 'x', std::uint8_t{200}), "x200");
    EXPECT_EQ(formatText("{0} {1} {2}", -42, std::numeric_limits<std::int64_t>::min(),
                         std::numeric_limits<std::uint64_t>::max()),
              "-42 -9223372036854775808 18446744073709551615");
    EXPECT_EQ(formatText("{0} or {1}", Dish::Wrap, Dish::Plate), "wrap or plate");
    EXPECT_EQ(formatText("{0}", Unnamed::A), "7");
}

} // namespace
} // namespace eng
