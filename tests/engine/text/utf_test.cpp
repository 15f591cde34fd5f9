/*
 * Checks conversion between UTF-8 and UTF-16 in both directions. The two differ in strictness:
 * Utf8ToUtf16 refuses malformed input and names the byte offset and reason, while Utf16ToUtf8
 * returns text even for broken input, with U+FFFD in place of each lone surrogate.
 * IsWellFormedUtf16 tells beforehand whether such a replacement would occur.
 */
#include "engine/text/utf.hpp"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(UtfTest, RoundTripsAcrossScripts) {
    struct Case {
        const char* utf8;
        std::u16string utf16;
    };
    // Beyond U+FFFF a character takes two units. For U+1F600, subtracting 0x10000 leaves 0xF600;
    // its upper bits 0x3D give D83D and its low ten bits 0x200 give DE00. The last three rows are
    // the edges U+10FFFF, U+10000 and U+FFFF.
    const Case cases[] = {
        {"", u""},
        {"ñandú", u"\u00F1and\u00FA"},
        {"ação", u"a\u00E7\u00E3o"},
        {"Привет", u"\u041F\u0440\u0438\u0432\u0435\u0442"},
        {"漢字", u"\u6F22\u5B57"},
        {"مرحبا", u"\u0645\u0631\u062D\u0628\u0627"},
        {"😀", u"\xD83D\xDE00"},
        {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {"\xF0\x90\x80\x80", u"\xD800\xDC00"},
        {"\xEF\xBF\xBF", u"\xFFFF"},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<std::u16string> utf16 = Utf8ToUtf16(c.utf8, &error);
        ASSERT_TRUE(utf16.has_value()) << c.utf8 << ": " << error;
        EXPECT_EQ(*utf16, c.utf16) << c.utf8;
        EXPECT_TRUE(IsWellFormedUtf16(*utf16));
        EXPECT_EQ(Utf16ToUtf8(*utf16), c.utf8);
    }
}

TEST(UtfTest, InvalidUtf8ReportsOffsetAndReason) {
    struct Case {
        // A std::string rather than a pointer, so that the last row can carry a zero byte with an
        // explicit length of 3.
        std::string text;
        const char* offset;
        const char* reason;
    };
    // The offset is that of the sequence's first byte, not of the byte that breaks it: "\xC3\x28"
    // reports byte 0. ED A0 80 would decode to U+D800 and F4 90 80 80 to U+110000, both outside
    // what UTF-8 may encode.
    const Case cases[] = {
        {"\x80", "byte 0", "unexpected continuation"},
        {"ab\xBF", "byte 2", "unexpected continuation"},
        {"a\xC3", "byte 1", "truncated"},
        {"\xC3\x28", "byte 0", "truncated"},
        {"ok\xE2\x82", "byte 2", "truncated"},
        {"\xF0\x9F\x98", "byte 0", "truncated"},
        {"\xC0\xAF", "byte 0", "overlong"},
        {"\xC1\xBF", "byte 0", "overlong"},
        {"\xE0\x80\xAF", "byte 0", "overlong"},
        {"\xF0\x8F\xBF\xBF", "byte 0", "overlong"},
        {"\xED\xA0\x80", "byte 0", "surrogate"},
        {"x\xED\xBF\xBF", "byte 1", "surrogate"},
        {"\xF4\x90\x80\x80", "byte 0", "above U+10FFFF"},
        {"\xF5\x80\x80\x80", "byte 0", "bad lead byte"},
        {"\xFF", "byte 0", "bad lead byte"},
        {std::string("a\0\xFE", 3), "byte 2", "bad lead byte"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Utf8ToUtf16(c.text, &error).has_value()) << c.reason;
        EXPECT_NE(error.find(c.offset), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(UtfTest, LoneSurrogatesBecomeReplacementCharacter) {
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        std::u16string utf16;
        std::string utf8;
    };
    // The first literal is split because a hex escape takes in all hex digits that follow, and 'b'
    // is one. In the last row the first D83D stands alone and is replaced, while the second pairs
    // with DE00.
    const Case cases[] = {
        {u"a\xD800"
         u"b",
         "a" + replacement + "b"},
        {u"\xDC00", replacement},
        {u"x\xD83D", "x" + replacement},
        {u"\xDE00\xD83D", replacement + replacement},
        {u"\xD83D\xD83D\xDE00", replacement + "😀"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(IsWellFormedUtf16(c.utf16));
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
    }
}

}  // namespace
}  // namespace engine
