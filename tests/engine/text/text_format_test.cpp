/*
 * Checks composite formatting ("{0,6:0.0}") and the formatting of single values across four
 * cultures. One table drives TryFormatArgs through each culture; the other tests cover the
 * variadic Format and TryFormat, which take their arguments directly, and FormatValue, which takes
 * a bare specifier. The Try functions report failure through an empty optional and an error text,
 * whereas Format and FormatValue fall back to returning the format they were given. The current
 * culture is shared state, so the test that changes it also puts it back.
 */
#include "engine/text/text_format.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Expected texts in the order invariant, en-us, es-es, pt-br.
struct FormatCase {
    const char* format;
    // The type of each literal counts: 16777217.0f is held as 16777216 and cut to 7 digits, giving
    // 1.677722E+07, while the double 16777217.0 fits in 15 digits and prints in full.
    std::vector<FormatArg> args;
    std::array<const char*, 4> expected;
};

// Same order as FormatCase::expected, since one index reads both arrays.
const std::array<const char*, 4> kCultureNames = {"", "en-us", "es-es", "pt-br"};

// Without a format, a double turns to exponent form once it needs more than 15 integer digits
// (1e14 is plain, 1e15 is not) or falls below 0.0001. The two-step rounding matters for 1.005,
// which is stored slightly below that value: 15 digits restore 1.00500000000000, and the half then
// goes up to 1.01. In "{{{0}}}" the outer pairs become single braces around the argument. A
// positive alignment pads on the left, a negative one on the right, and longer text is not cut.
// Width counts characters, not bytes: "ñú" is four bytes in UTF-8 but still gets two spaces.
const FormatCase kFormatCases[] = {
    // No format: integers plainly, float with 7 and double with 15 significant digits.
    {"{0}", {1234567}, {"1234567", "1234567", "1234567", "1234567"}},
    {"{0}", {-42}, {"-42", "-42", "-42", "-42"}},
    {"{0}", {0}, {"0", "0", "0", "0"}},
    {"{0}", {1234.5f}, {"1234.5", "1234.5", "1234,5", "1234,5"}},
    {"{0}", {0.1f}, {"0.1", "0.1", "0,1", "0,1"}},
    {"{0}", {0.285f}, {"0.285", "0.285", "0,285", "0,285"}},
    {"{0}", {1.0f / 3.0f}, {"0.3333333", "0.3333333", "0,3333333", "0,3333333"}},
    {"{0}",
     {1.0 / 3.0},
     {"0.333333333333333", "0.333333333333333", "0,333333333333333", "0,333333333333333"}},
    {"{0}", {16777217.0f}, {"1.677722E+07", "1.677722E+07", "1,677722E+07", "1,677722E+07"}},
    {"{0}", {16777217.0}, {"16777217", "16777217", "16777217", "16777217"}},
    {"{0}", {1e15}, {"1E+15", "1E+15", "1E+15", "1E+15"}},
    {"{0}", {1e14}, {"100000000000000", "100000000000000", "100000000000000", "100000000000000"}},
    {"{0}", {0.0001}, {"0.0001", "0.0001", "0,0001", "0,0001"}},
    {"{0}", {0.00001}, {"1E-05", "1E-05", "1E-05", "1E-05"}},
    {"{0}", {-1.5e-7f}, {"-1.5E-07", "-1.5E-07", "-1,5E-07", "-1,5E-07"}},
    {"{0}", {-0.0}, {"0", "0", "0", "0"}},
    {"{0} {1} {2}",
     {kNaN, kInfinity, -kInfinity},
     {"NaN Infinity -Infinity", "NaN Infinity -Infinity", "NaN Infinity -Infinity",
      "NaN Infinity -Infinity"}},
    {"{0}",
     {INT64_MAX},
     {"9223372036854775807", "9223372036854775807", "9223372036854775807", "9223372036854775807"}},
    {"{0}",
     {UINT64_MAX},
     {"18446744073709551615", "18446744073709551615", "18446744073709551615", "18446744073709551615"}},
    {"{0} {1}", {true, false}, {"True False", "True False", "True False", "True False"}},
    // "0": halves away from zero; a result of zero has no sign.
    {"{0:0}", {2.5}, {"3", "3", "3", "3"}},
    {"{0:0}", {-2.5}, {"-3", "-3", "-3", "-3"}},
    {"{0:0}", {-0.4}, {"0", "0", "0", "0"}},
    {"{0:0}",
     {1e20},
     {"100000000000000000000", "100000000000000000000", "100000000000000000000", "100000000000000000000"}},
    {"{0:0.0}", {0.05}, {"0.1", "0.1", "0,1", "0,1"}},
    {"{0:0.0}", {99.96}, {"100.0", "100.0", "100,0", "100,0"}},
    {"{0:0.0}", {-7}, {"-7.0", "-7.0", "-7,0", "-7,0"}},
    // "0.00": the 7/15-digit step first, then halves away from zero.
    {"{0:0.00}", {0.125}, {"0.13", "0.13", "0,13", "0,13"}},
    {"{0:0.00}", {0.285f}, {"0.29", "0.29", "0,29", "0,29"}},
    {"{0:0.00}", {0.285}, {"0.29", "0.29", "0,29", "0,29"}},
    {"{0:0.00}", {1.005}, {"1.01", "1.01", "1,01", "1,01"}},
    {"{0:0.00}", {-1.005}, {"-1.01", "-1.01", "-1,01", "-1,01"}},
    {"{0:0.00}", {1.005f}, {"1.01", "1.01", "1,01", "1,01"}},
    {"{0:0.00}", {-0.001}, {"0.00", "0.00", "0,00", "0,00"}},
    {"{0:0.00}", {0}, {"0.00", "0.00", "0,00", "0,00"}},
    {"{0:0.00}", {1234567.891}, {"1234567.89", "1234567.89", "1234567,89", "1234567,89"}},
    {"{0:00}", {7}, {"07", "07", "07", "07"}},
    {"{0:#,##0}", {1234567.891}, {"1,234,568", "1,234,568", "1.234.568", "1.234.568"}},
    {"{0:#,##0}", {-999}, {"-999", "-999", "-999", "-999"}},
    {"{0:0.##}", {3.14159}, {"3.14", "3.14", "3,14", "3,14"}},
    {"{0:0.##}", {2.0}, {"2", "2", "2", "2"}},
    {"{0:#.0}", {0.5}, {".5", ".5", ",5", ",5"}},
    // Standard formats.
    {"{0:N0}", {1234567}, {"1,234,567", "1,234,567", "1.234.567", "1.234.567"}},
    {"{0:N0}", {-1234567}, {"-1,234,567", "-1,234,567", "-1.234.567", "-1.234.567"}},
    {"{0:N0}", {0}, {"0", "0", "0", "0"}},
    {"{0:N0}", {999.5}, {"1,000", "1,000", "1.000", "1.000"}},
    {"{0:N0}", {1234567.5f}, {"1,234,568", "1,234,568", "1.234.568", "1.234.568"}},
    {"{0:N0}",
     {1e20},
     {"100,000,000,000,000,000,000", "100,000,000,000,000,000,000", "100.000.000.000.000.000.000",
      "100.000.000.000.000.000.000"}},
    {"{0:N2}", {1234.565}, {"1,234.57", "1,234.57", "1.234,57", "1.234,57"}},
    {"{0:N}", {0.005}, {"0.01", "0.01", "0,01", "0,01"}},
    {"{0:D2}", {5}, {"05", "05", "05", "05"}},
    {"{0:D2}", {-5}, {"-05", "-05", "-05", "-05"}},
    {"{0:D2}", {123}, {"123", "123", "123", "123"}},
    {"{0:D3}", {7}, {"007", "007", "007", "007"}},
    {"{0:D3}", {0}, {"000", "000", "000", "000"}},
    {"{0:F}", {2.5}, {"2.50", "2.50", "2,50", "2,50"}},
    {"{0:F0}", {-0.5}, {"-1", "-1", "-1", "-1"}},
    {"{0:F1}", {-0.04}, {"0.0", "0.0", "0,0", "0,0"}},
    // Several arguments, escaped braces, alignment.
    {"{0} {1:0.0} {2}", {3, 2.25, "km"}, {"3 2.3 km", "3 2.3 km", "3 2,3 km", "3 2,3 km"}},
    {"{{0}}", {}, {"{0}", "{0}", "{0}", "{0}"}},
    {"{{{0}}}", {5}, {"{5}", "{5}", "{5}", "{5}"}},
    {"[{0,6:0.0}]", {3.14159}, {"[   3.1]", "[   3.1]", "[   3,1]", "[   3,1]"}},
    {"[{0,-6}]", {"ab"}, {"[ab    ]", "[ab    ]", "[ab    ]", "[ab    ]"}},
    {"[{0,3}]", {12345}, {"[12345]", "[12345]", "[12345]", "[12345]"}},
    {"[{0,4}]", {"ñú"}, {"[  ñú]", "[  ñú]", "[  ñú]", "[  ñú]"}},
    {"{1}{0}{1}", {"a", "b"}, {"bab", "bab", "bab", "bab"}},
};

TEST(TextFormatTest, TableAcrossCultures) {
    for (const FormatCase& testCase : kFormatCases) {
        for (size_t i = 0; i < kCultureNames.size(); ++i) {
            const CultureInfo* culture = CultureInfo::Find(kCultureNames[i]);
            // Must be an ASSERT, as the pointer is dereferenced in the next call.
            ASSERT_NE(culture, nullptr);
            std::string error;
            const std::optional<std::string> text =
                TryFormatArgs(*culture, testCase.format, testCase.args, &error);
            // Ends the test before *text is read from an empty optional, and shows the formatter's
            // own reason.
            ASSERT_TRUE(text.has_value()) << testCase.format << " in '" << kCultureNames[i] << "': " << error;
            EXPECT_EQ(*text, testCase.expected[i]) << testCase.format << " in '" << kCultureNames[i] << "'";
        }
    }
}

// Format without a culture argument reads CultureInfo::Current() at the time of the call. The
// checks are EXPECTs, which let the test continue, so a failed one does not skip the restore.
TEST(TextFormatTest, VariadicFormatUsesCurrentCulture) {
    // Held by value, because the current culture is replaced below and a reference might show the
    // new one.
    const CultureInfo saved = CultureInfo::Current();
    // Needs the invariant culture to be current on entry; a test that left another one set would
    // show up here.
    EXPECT_EQ(CultureInfo::Current().name, "");
    EXPECT_EQ(Format("{0:0.0} {1} {2}", 1.25f, std::string("x"), 'c'), "1.3 x c");
    // The upper-case name also checks that Find ignores case.
    CultureInfo::SetCurrent(*CultureInfo::Find("PT-BR"));
    EXPECT_EQ(Format("{0:0.0} {1:N0}", 1.25f, 5000), "1,3 5.000");
    // A culture passed explicitly wins over the current one, which is still pt-br here.
    EXPECT_EQ(Format(CultureInfo::Invariant(), "{0:N0}", 5000), "5,000");
    CultureInfo::SetCurrent(saved);
    EXPECT_EQ(Format("{0:N0}", 5000), "5,000");
    EXPECT_EQ(CultureInfo::Find("fr-fr"), nullptr);
}

// Each format is tried with the single argument 2.5. TryFormat must fail with a telling reason,
// and Format must return the same format text untouched, so a bad string stays visible instead of
// vanishing.
TEST(TextFormatTest, MalformedFormatsReturnFormatUnchanged) {
    struct Case {
        const char* format;
        const char* reason;
    };
    // Not all rows are broken syntax: "{1}" is well formed but there is just argument 0, and
    // "{0:D2}" fails because D needs an integer and gets 2.5. In "{0}}" the first brace closes the
    // item, which leaves the second unmatched.
    const Case cases[] = {
        {"{0", "unclosed"},
        {"{0:0.0", "unclosed"},
        {"x}", "unmatched '}'"},
        {"{0}}", "unmatched '}'"},
        {"{1}", "argument 1"},
        {"{a}", "without an argument index"},
        {"{-1}", "without an argument index"},
        {"{ 0}", "without an argument index"},
        {"{0,}", "alignment"},
        {"{0,-}", "alignment"},
        {"{0 x}", "unexpected character"},
        {"{0:{}", "'{' inside"},
        {"{0:D2}", "not valid"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(TryFormat(&error, CultureInfo::Invariant(), c.format, 2.5).has_value()) << c.format;
        // Looks for a fragment, so the rest of the message may be reworded freely.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.format << ": " << error;
        EXPECT_EQ(Format(CultureInfo::Invariant(), c.format, 2.5), c.format);
    }
}

TEST(TextFormatTest, FormatValueStandardAndCustomEdges) {
    const CultureInfo& inv = CultureInfo::Invariant();
    struct Case {
        std::string actual;
        const char* expected;
    };
    // Hex width follows the argument's type: -1 gives two digits as int8_t, eight as int and
    // sixteen as int64_t. Sections split by ';' serve positive, negative and zero; the negative
    // one supplies its own sign, and -0.1 uses "zero" because it rounds to 0. Each trailing comma
    // in "#,#,," divides by 1000, so 1234567890 becomes 1234.56789 and then 1,235. '%' multiplies
    // by 100 and the per mille sign, written as its three UTF-8 bytes, by 1000: 0.0256 gives 25.6,
    // then 26. D2 on a double returns the specifier itself.
    const Case cases[] = {
        {FormatValue(12345, "G3", inv), "1.23E+04"},
        {FormatValue(12345.678, "E2", inv), "1.23E+004"},
        {FormatValue(0.1, "R", inv), "0.1"},
        {FormatValue(1.0 / 3.0, "R", inv), "0.33333333333333331"},
        {FormatValue(0.1f, "R", inv), "0.1"},
        {FormatValue(0.255, "P0", inv), "26 %"},
        {FormatValue(-1, "X", inv), "FFFFFFFF"},
        {FormatValue(static_cast<int16_t>(-2), "x4", inv), "fffe"},
        {FormatValue(static_cast<int8_t>(-1), "X", inv), "FF"},
        {FormatValue(uint64_t{255}, "X4", inv), "00FF"},
        {FormatValue(int64_t{-1}, "X", inv), "FFFFFFFFFFFFFFFF"},
        {FormatValue(-5, "0;(0);zero", inv), "(5)"},
        {FormatValue(0, "0;(0);zero", inv), "zero"},
        {FormatValue(-0.1, "0;(0);zero", inv), "zero"},
        {FormatValue(5, "'#'0", inv), "#5"},
        {FormatValue(5, "\\#0", inv), "#5"},
        {FormatValue(12345.0, "0.0e+00", inv), "1.2e+04"},
        {FormatValue(0.000123, "0.00E0", inv), "1.23E-4"},
        {FormatValue(1234567890.0, "#,#,,", inv), "1,235"},
        {FormatValue(0.256, "0%", inv), "26%"},
        {FormatValue(0.0256, "0\xE2\x80\xB0", inv), "26\xE2\x80\xB0"},
        {FormatValue(0, "#", inv), ""},
        {FormatValue(5.0, "00.00", inv), "05.00"},
        {FormatValue(1234.5f, "#,##0.00", *CultureInfo::Find("es-es")), "1.234,50"},
        {FormatValue(2.5, "D2", inv), "D2"},
        {FormatValue(kNaN, "0.00", inv), "NaN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
    std::string error;
    // TryFormatValue makes the failure visible where FormatValue would hand back "Q"; the error
    // must quote the specifier.
    EXPECT_FALSE(TryFormatValue(1.5, "Q", inv, &error).has_value());
    EXPECT_NE(error.find("'Q'"), std::string::npos);
}

}  // namespace
}  // namespace engine
