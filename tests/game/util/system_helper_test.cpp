/*
 * Checks the date limits, the string helpers and a small text writer through direct calls that
 * share no state. Text may be absent as well as empty, and the helpers that return text keep the
 * two apart: a missing value stays missing. Lengths count characters of UTF-8 text, not bytes.
 */
#include "game/util/system_helper.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace game {
namespace {

using engine::DateTime;

TEST(SystemHelperTest, DateBounds) {
    EXPECT_EQ(SystemHelper::minDateTime(), DateTime(1970, 1, 1));
    EXPECT_EQ(SystemHelper::maxDateTime(), DateTime(2050, 1, 1));
    // The bounds carry no time zone, so their kind is Unspecified.
    EXPECT_EQ(SystemHelper::minDateTime().Kind(), DateTime::DateTimeKind::Unspecified);
}

TEST(SystemHelperTest, ClampKeepsDatesBetweenTheBounds) {
    struct Case {
        DateTime value;
        DateTime expected;
    };
    // Both bounds are inclusive. The last millisecond of 2049 must come back unchanged, which a
    // clamp working in whole days or seconds would lose.
    const Case cases[] = {
        {DateTime(2060, 1, 1), DateTime(2050, 1, 1)},
        {DateTime(1960, 5, 5), DateTime(1970, 1, 1)},
        {DateTime(2020, 2, 2), DateTime(2020, 2, 2)},
        {DateTime(1970, 1, 1), DateTime(1970, 1, 1)},
        {DateTime(2050, 1, 1), DateTime(2050, 1, 1)},
        {DateTime(2049, 12, 31, 23, 59, 59, 999), DateTime(2049, 12, 31, 23, 59, 59, 999)},
        {DateTime::MinValue, DateTime(1970, 1, 1)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SystemHelper::Clamp(c.value).Ticks(), c.expected.Ticks()) << c.value.ToString();
    }
    const DateTime low(2000, 1, 1);
    const DateTime high(2001, 1, 1);
    EXPECT_EQ(SystemHelper::Clamp(DateTime(2003, 3, 3), low, high), high);
    EXPECT_EQ(SystemHelper::Clamp(DateTime(2000, 6, 1, 12), low, high), DateTime(2000, 6, 1, 12));
}

TEST(SystemHelperTest, NullOrEmpty) {
    EXPECT_TRUE(SystemHelper::IsNullOrEmpty(std::optional<std::string>{}));
    EXPECT_TRUE(SystemHelper::IsNullOrEmpty(std::optional<std::string>{""}));
    // A blank is content: the check looks at length and does not trim.
    EXPECT_FALSE(SystemHelper::IsNullOrEmpty(std::optional<std::string>{" "}));
    // The cast selects the C string overload, where a null pointer counts as empty.
    EXPECT_TRUE(SystemHelper::IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(SystemHelper::IsNullOrEmpty(""));
    EXPECT_FALSE(SystemHelper::IsNullOrEmpty(std::string("x")));
}

TEST(SystemHelperTest, TruncateCountsCharactersNotBytes) {
    struct Case {
        std::optional<std::string> value;
        int maxLength;
        std::optional<std::string> expected;
    };
    // The suffix comes on top of the limit and is added only when something was cut. A negative
    // limit keeps no characters, leaving the suffix alone. The escaped pairs are two-byte
    // characters, so five characters take seven bytes in that row. Its literal is split because
    // the "a" after \xB1 would otherwise be read as another hex digit.
    const Case cases[] = {
        {"abcdefghij", 4, "abcd..."},
        {"abcd", 4, "abcd"},
        {"abc", 10, "abc"},
        {"", 0, ""},
        {std::nullopt, 2, std::nullopt},
        {"abc", -1, "..."},
        {"\xC3\xB1"
         "and\xC3\xBA"
         "!",
         5,
         "\xC3\xB1"
         "and\xC3\xBA"
         "..."},
        {"\xC3\xA7\xC3\xA3o", 2, "\xC3\xA7\xC3\xA3..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SystemHelper::Truncate(c.value, c.maxLength, "..."), c.expected)
            << c.value.value_or("<null>") << " to " << c.maxLength;
    }
}

TEST(SystemHelperTest, RemoveBlanksReplacesEveryBlank) {
    // Each blank is replaced separately, also at the ends, so a double blank becomes two
    // underscores.
    EXPECT_EQ(SystemHelper::RemoveBlanks(std::string(" police  car "), "_"), "_police__car_");
    EXPECT_EQ(SystemHelper::RemoveBlanks(std::string("a b"), ""), "ab");
    EXPECT_EQ(SystemHelper::RemoveBlanks(std::nullopt, "_"), std::nullopt);
    EXPECT_EQ(SystemHelper::RemoveBlanks(std::string(), "_"), "");
}

TEST(SystemHelperTest, Utf8WriterAndDeviceId) {
    SystemHelper::Utf8StringWriter writer;
    writer.WriteLine("<?xml version=\"1.0\"?>");
    writer.Write("<a/>");
    // WriteLine adds a single "\n" and Write adds nothing. The encoding is checked only as a
    // reported name.
    EXPECT_EQ(writer.ToString(), "<?xml version=\"1.0\"?>\n<a/>");
    EXPECT_EQ(SystemHelper::Utf8StringWriter::Encoding(), "utf-8");
    EXPECT_EQ(SystemHelper::deviceId(), "");
}

}  // namespace
}  // namespace game
