/*
 * Checks the text formatter through both of its entrances. One test runs a table of patterns
 * through formatArgs, each with exactly one argument, and compares the whole result; the other
 * calls the variadic format template, where several arguments, their order and a missing one
 * matter. The table also fixes the awkward results: halves, negative values that round to zero,
 * infinities, unknown formats and unbalanced braces.
 */
#include "engine/core/Format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace engine {
namespace {

struct Case {
    const char* pattern;
    // Built implicitly from the value in a row. Text is kept only as a view, which holds here
    // because string literals live as long as the program.
    FormatArg arg;
    const char* expected;
};

// FormatArg widens a float to double, so 0.1f arrives as about 0.100000001 and still has to print
// as 0.1. The same goes for rounding: 1.005f is stored slightly below 1.005, yet two decimals must
// give 1.01.
TEST(FormatTest, OneArgumentTable) {
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        // Defaults.
        {"{0}", 42, "42"},
        {"{0}", -7, "-7"},
        {"{0}", int64_t(-9223372036854775807 - 1), "-9223372036854775808"},
        {"{0}", 0.1f, "0.1"},
        {"{0}", 2.0, "2"},
        {"{0}", 1.5f, "1.5"},
        {"{0}", -0.0f, "0"},
        {"{0}", 0.1, "0.1"},
        {"{0}", 1234567.0f, "1234567"},
        {"{0}", 3.14159274f, "3.1415927"},
        {"{0}", inf, "Infinity"},
        {"{0}", -inf, "-Infinity"},
        {"{0}", std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {"{0}", true, "True"},
        {"{0}", false, "False"},
        {"{0}", "text", "text"},
        // Minimum integer digits, no decimals, halves away from zero.
        {"{0:0}", 2.5f, "3"},
        {"{0:0}", -2.5f, "-3"},
        {"{0:0}", 2.4f, "2"},
        {"{0:0}", 0.5, "1"},
        {"{0:0}", 7, "7"},
        {"{0:00}", 5, "05"},
        {"{0:00}", 123, "123"},
        {"{0:000}", 7.6f, "008"},
        {"{0:00}", -5, "-05"},
        {"{0:0}", -0.4f, "0"},  // rounds to zero: no sign
        {"{0:00}", 9.5f, "10"},
        // Decimals.
        {"{0:0.0}", 2.25f, "2.3"},
        {"{0:0.0}", 2.0f, "2.0"},
        {"{0:0.00}", 1.005f, "1.01"},  // rounds the value as written, not its binary tail
        {"{0:0.00}", 2.675, "2.68"},
        {"{0:0.00}", 0.999f, "1.00"},
        {"{0:00.0}", 3.14159f, "03.1"},
        {"{0:0.0}", 7, "7.0"},
        {"{0:0.00}", -0.001f, "0.00"},
        {"{0:F2}", 3.14159f, "3.14"},
        {"{0:f1}", 0.05f, "0.1"},
        {"{0:F0}", 1.5f, "2"},
        {"{0:F3}", 12, "12.000"},
        {"{0:F2}", 1e-7f, "0.00"},
        {"{0:F}", 1.0f, "1.00"},
        {"{0:F1}", 99.95f, "100.0"},
        {"{0:F1}", 1e20f, "100000000000000000000.0"},
        {"{0:F2}", inf, "Infinity"},
        // Integers with at least n digits.
        {"{0:D3}", 7, "007"},
        {"{0:D3}", -7, "-007"},
        {"{0:D2}", 1234, "1234"},
        {"{0:D}", 5, "5"},
        {"{0:D2}", 4.5f, "05"},
        // Thousands separators.
        {"{0:N0}", 1234567, "1,234,567"},
        {"{0:N0}", -1234567, "-1,234,567"},
        {"{0:N2}", 1234.5f, "1,234.50"},
        {"{0:N0}", 999, "999"},
        {"{0:N0}", 999.5f, "1,000"},
        {"{0:N}", 0, "0.00"},
        {"{0:N1}", 123456.25, "123,456.3"},
        // Strings and bools ignore the number format; unknown formats give the default form.
        {"{0:00}", "abc", "abc"},
        {"{0:F2}", true, "True"},
        {"{0:X4}", 255, "255"},
        {"{0:0.#}", 2.5f, "2.5"},
        // Placeholders that do not match stay as written.
        {"{1}", 5, "{1}"},
        {"{5:00}", 5, "{5:00}"},
        {"{x}", 5, "{x}"},
        {"{ 0}", 5, "{ 0}"},
        {"a { b", 5, "a { b"},
        {"open {0", 5, "open {0"},
        {"{{0}}", 5, "{0}"},
        {"{{{0}}}", 5, "{5}"},
        {"}", 5, "}"},
        {"a}}b", 5, "a}b"},
        {"{", 5, "{"},
        {"{{}", 5, "{}"},
        {"", 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        // The span covers just this one argument, so index 0 is the only one that matches and {1}
        // or {5:00} must come back untouched. A mismatch doesn't stop the loop; the trace names
        // the pattern.
        EXPECT_EQ(formatArgs(c.pattern, std::span<const FormatArg>(&c.arg, 1)), c.expected);
    }
}

TEST(FormatTest, SeveralArguments) {
    EXPECT_EQ(format("{0:0}:{1:00}", 2, 10), "2:10");
    EXPECT_EQ(format("{0:0}:{1:00}", 0, 5), "0:05");
    EXPECT_EQ(format("Missing locale '{0}', loading English.", "Turkish"),
              "Missing locale 'Turkish', loading English.");
    EXPECT_EQ(format("{1} before {0}, {1} again", "a", "b"), "b before a, b again");
    EXPECT_EQ(format("{} and {}", 1, 2.5), "1 and 2.5");
    // Two arguments for three placeholders: the last stays as written. format puts an extra 0 at
    // the end of its array but leaves it out of the span, so it must not show up here.
    EXPECT_EQ(format("{} {} {}", 1, 2), "1 2 {}");
    EXPECT_EQ(format("{:F1}/{:D2}", 0.25f, 3), "0.3/03");
    EXPECT_EQ(format("no placeholders"), "no placeholders");
    EXPECT_EQ(format("{0}"), "{0}");
    std::string name = "Scout";
    EXPECT_EQ(format("{0} has {1} hp ({2:0.0}%)", name, 75, 75.0f / 120 * 100),
              "Scout has 75 hp (62.5%)");
}

}  // namespace
}  // namespace engine
