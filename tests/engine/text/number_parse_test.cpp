/*
 * Checks that text becomes numbers by the separators of a given culture, and that rejected text
 * gives an empty optional. Table rows name a culture, which Culture() resolves to the CultureInfo
 * handed to the parser. The double cases settle the grammar; the int and float cases cover what
 * narrows it, namely no separators for int and a smaller range for float.
 */
#include "engine/text/number_parse.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace engine {
namespace {

// EXPECT_NE records an unknown name as a failure but lets the test go on, so the invariant culture
// is returned to keep the reference valid.
const CultureInfo& Culture(const char* name) {
    const CultureInfo* culture = CultureInfo::Find(name);
    EXPECT_NE(culture, nullptr) << name;
    return culture != nullptr ? *culture : CultureInfo::Invariant();
}

struct DoubleCase {
    const char* culture;
    const char* text;
    std::optional<double> expected;
};

// Group separators are skipped after a digit of the integer part without a check for groups of
// three: "1,5" is 15 in the invariant culture but 1.5 in es-es, where "1.5" is 15. One before the
// first digit or after the decimal separator makes the text invalid. Underflow gives 0, overflow
// no value.
TEST(NumberParseTest, ParseDoublePerCulture) {
    const DoubleCase cases[] = {
        {"", "1234.5", 1234.5},
        {"", "1,234.5", 1234.5},
        {"", "  -1.5e3 ", -1500.0},
        {"", "+.5", 0.5},
        {"", "1.", 1.0},
        {"", "\t42\n", 42.0},
        {"", "1E+2", 100.0},
        {"", "1,5", 15.0},
        {"", "1e-400", 0.0},
        {"", "0.1", 0.1},
        {"", "1e", std::nullopt},
        {"", "", std::nullopt},
        {"", "   ", std::nullopt},
        {"", ".", std::nullopt},
        {"", "abc", std::nullopt},
        {"", "1.2.3", std::nullopt},
        {"", ",1", std::nullopt},
        {"", "- 1", std::nullopt},
        {"", "+-1", std::nullopt},
        {"", "1 2", std::nullopt},
        {"", "0x10", std::nullopt},
        {"", "1e400", std::nullopt},
        {"", "1.234,5", std::nullopt},
        {"en-us", "1,234.5", 1234.5},
        {"en-us", "1.234,5", std::nullopt},
        {"es-es", "1.234,5", 1234.5},
        {"es-es", "1,5", 1.5},
        {"es-es", "1.5", 15.0},
        {"es-es", "-0,25e1", -2.5},
        {"es-es", "1,234.5", std::nullopt},
        {"pt-br", "1.234.567,89", 1234567.89},
        {"pt-br", "3.14", 314.0},
        {"pt-br", "3,1,4", std::nullopt},
    };
    for (const DoubleCase& c : cases) {
        const std::optional<double> parsed = ParseDouble(c.text, Culture(c.culture));
        // Ends the test on a mismatch, so that *c.expected below is read just when it holds a
        // value.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value())
            << "'" << c.text << "' in '" << c.culture << "'";
        if (parsed) {
            EXPECT_EQ(*parsed, *c.expected) << "'" << c.text << "' in '" << c.culture << "'";
        }
    }
}

TEST(NumberParseTest, ParseDoubleNamedValues) {
    const CultureInfo& inv = CultureInfo::Invariant();
    EXPECT_TRUE(std::isnan(ParseDouble(" NaN ", inv).value_or(0.0)));
    EXPECT_EQ(ParseDouble("Infinity", inv), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseDouble("-Infinity", inv), -std::numeric_limits<double>::infinity());
    EXPECT_FALSE(ParseDouble("nan", inv).has_value());
    // -0.0 compares equal to 0.0, so the sign bit is tested; the fallback 1.0 makes a rejected
    // text fail here too.
    EXPECT_TRUE(std::signbit(ParseDouble("-0", inv).value_or(1.0)));
}

// The rows one past each int32_t limit must give no value instead of wrapping.
TEST(NumberParseTest, ParseIntPerCulture) {
    struct Case {
        const char* culture;
        const char* text;
        std::optional<int32_t> expected;
    };
    const Case cases[] = {
        {"", "42", 42},
        {"", " -17 ", -17},
        {"", "+8", 8},
        {"", "00012", 12},
        {"", "-0", 0},
        {"", "2147483647", 2147483647},
        {"", "-2147483648", INT32_MIN},
        {"", "2147483648", std::nullopt},
        {"", "-2147483649", std::nullopt},
        {"", "99999999999", std::nullopt},
        {"", "1,000", std::nullopt},
        {"", "1.0", std::nullopt},
        {"", "1e3", std::nullopt},
        {"", "", std::nullopt},
        {"", "-", std::nullopt},
        {"", "12a", std::nullopt},
        {"", "- 1", std::nullopt},
        {"es-es", "1.000", std::nullopt},
        {"es-es", " 250 ", 250},
        {"pt-br", "-3", -3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseInt(c.text, Culture(c.culture)), c.expected)
            << "'" << c.text << "' in '" << c.culture << "'";
    }
}

TEST(NumberParseTest, ParseFloatRoundsThroughDoubleAndRejectsOverflow) {
    const CultureInfo& inv = CultureInfo::Invariant();
    EXPECT_EQ(ParseFloat("0.1", inv), 0.1f);
    EXPECT_EQ(ParseFloat("0,1", Culture("es-es")), 0.1f);
    // This decimal lies slightly above the largest float, yet within half a step of it, so
    // narrowing rounds down to max. 3.5e38 is beyond that and is rejected, while a written
    // infinity is accepted.
    EXPECT_EQ(ParseFloat("3.4028235e38", inv), std::numeric_limits<float>::max());
    EXPECT_FALSE(ParseFloat("3.5e38", inv).has_value());
    EXPECT_FALSE(ParseFloat("-1e39", inv).has_value());
    EXPECT_EQ(ParseFloat("1e-50", inv), 0.0f);
    EXPECT_EQ(ParseFloat("-Infinity", inv), -std::numeric_limits<float>::infinity());
    EXPECT_FALSE(ParseFloat("1..0", inv).has_value());
}

}  // namespace
}  // namespace engine
