/*
 * Checks that SecurityHelper turns text into its saved form and back: the text is XORed with a
 * repeating pass phrase and written as Base64. Fixed vectors pin the format, and later tests cover
 * Unicode, damaged input, numbers and the pass phrase setting. The phrase is static state that
 * Encrypt and Decrypt read, while FastEncrypt and FastDecrypt take a key as an argument. A test
 * that changes the phrase therefore affects whatever runs after it until the default is restored.
 */
#include "game/persistence/security_helper.hpp"

#include "engine/text/base64.hpp"
#include "engine/text/culture_info.hpp"
#include "engine/text/number_parse.hpp"
#include "tests/game/persistence/prefs_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace game {
namespace {

class SecurityHelperTest : public ::testing::Test {
protected:
    // The phrase outlives the test object, so it is put back here, where it runs even when a test
    // stops early at a failed ASSERT.
    void TearDown() override { SecurityHelper::SetPassPhrase(SecurityHelper::DEFAULT_PASS_PHRASE); }
};

// Encodes raw bytes without the XOR step. This gives the unscrambled text to compare against, and
// lets a test build valid Base64 around bytes that are not valid UTF-8.
std::string Base64Of(const std::string& bytes) {
    return engine::Base64Encode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

TEST_F(SecurityHelperTest, ScramblesToTheSavedFormat) {
    struct Vector {
        const char* plain;
        const char* scrambled;
    };
    // Traced for "250": 0x32, 0x35, 0x30 XOR 'k', '7', 'm' give 0x59, 0x02, 0x5D, which Base64
    // writes as "WQJd". Existing saves hold such texts, so a changed vector means they can no
    // longer be read.
    const Vector vectors[] = {
        {"sessions", "GFIeQR4eBUQ="},
        {"250", "WQJd"},
        {"police_mode_chase_count ", "G1gBWxQUNFoCVhIuCF8MQRIuCFgYXANR"},
        {"", ""},
    };
    EXPECT_EQ(SecurityHelper::PASSWORD_HASH(), "k7m2wq");
    for (const auto& v : vectors) {
        EXPECT_EQ(SecurityHelper::Encrypt(v.plain), v.scrambled) << v.plain;
        EXPECT_EQ(SecurityHelper::FastEncrypt(v.plain, "k7m2wq"), v.scrambled) << v.plain;
        EXPECT_EQ(SecurityHelper::Decrypt(v.scrambled), v.plain) << v.plain;
    }
    // The int overload scrambles the decimal digits, not the binary value, so it matches the text
    // "250" above.
    EXPECT_EQ(SecurityHelper::Encrypt(250), "WQJd");
}

TEST_F(SecurityHelperTest, RoundTripsEveryScriptAndKeepsUtf8Lengths) {
    const std::string texts[] = {
        "\xC3\xB1"
        "and\xC3\xBA",                                       // ñandú
        "a\xC3\xA7\xC3\xA3o",                                // ação
        "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",  // Привет
        "\xE6\xBC\xA2\xE5\xAD\x97\xE3\x81\x8B\xE3\x81\xAA",  // 漢字かな
        "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7",          // مرحبا
        "\xF0\x9F\x9A\x93 \xF0\x9F\x9A\xA8",                 // two emoji (surrogate pairs)
        "\xF4\x8F\xBF\xBF",                                  // U+10FFFF
        "a text much longer than the six-character pass phrase",
    };
    for (const auto& text : texts) {
        const auto scrambled = SecurityHelper::Encrypt(text);
        ASSERT_TRUE(scrambled) << text;
        // Guards against an Encrypt that only encodes: the round trip alone would still pass.
        EXPECT_NE(*scrambled, Base64Of(text)) << text;
        const auto bytes = engine::Base64Decode(*scrambled);
        ASSERT_TRUE(bytes);
        // An ASCII key changes just the low seven bits of a unit, so a character keeps its UTF-8
        // length.
        EXPECT_EQ(bytes->size(), text.size()) << text;
        EXPECT_EQ(SecurityHelper::Decrypt(*scrambled), text);
    }
}

TEST_F(SecurityHelperTest, RepeatsThePassPhraseCyclically) {
    // "aaaaaaa" XOR "k7m2wq" + "k": the seventh unit is scrambled like the first.
    const auto bytes = engine::Base64Decode(SecurityHelper::Encrypt("aaaaaaa").value()).value();
    // Must stop the test on a mismatch, because index 6 is read next.
    ASSERT_EQ(bytes.size(), 7U);
    EXPECT_EQ(bytes[6], bytes[0]);
    EXPECT_EQ(bytes[0], 'a' ^ 'k');
    EXPECT_EQ(bytes[5], 'a' ^ 'q');
}

TEST_F(SecurityHelperTest, RejectsDamagedTextsWithAReason) {
    struct Case {
        const char* name;
        std::string stored;
    };
    // The first three fail as Base64. The last two decode, but 0xFF cannot occur in UTF-8 and 0xE6
    // 0xBC lacks its third byte.
    const Case cases[] = {
        {"length not a multiple of 4", "abc"},
        {"character outside the alphabet", "ab#d"},
        {"whitespace", "WQJd "},
        {"invalid UTF-8 after decoding", Base64Of("\xFF\xFE")},
        {"truncated UTF-8 sequence", Base64Of("\xE6\xBC")},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(SecurityHelper::Decrypt(c.stored, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // The numeric readers report damage as plain zero, so a caller cannot tell it from a
        // stored 0; Decrypt with an error string can.
        EXPECT_EQ(SecurityHelper::IntDecrypt(c.stored), 0) << c.name;
        EXPECT_EQ(SecurityHelper::FloatDecrypt(c.stored), 0.0F) << c.name;
    }
    std::string error;
    EXPECT_FALSE(SecurityHelper::Encrypt("\xC3", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(SecurityHelper::FastEncrypt("x", ""));
    EXPECT_FALSE(SecurityHelper::FastDecrypt("WQJd", ""));
}

TEST_F(SecurityHelperTest, NumbersUseTheGeneralDecimalText) {
    struct Case {
        float value;
        const char* text;
    };
    // Text carries at most seven significant digits, so the largest float does not come back
    // exactly. That is why the result is compared with the parsed text rather than with the value.
    const Case cases[] = {
        {0.5F, "0.5"},
        {-12.25F, "-12.25"},
        {0.1F, "0.1"},
        {1234567.0F, "1234567"},
        {std::numeric_limits<float>::max(), "3.402823E+38"},
        {1e-7F, "1E-07"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SecurityHelper::Decrypt(SecurityHelper::Encrypt(c.value)), c.text) << c.text;
        EXPECT_EQ(SecurityHelper::FloatDecrypt(SecurityHelper::Encrypt(c.value)),
                  engine::ParseFloat(c.text, engine::CultureInfo::Invariant()))
            << c.text;
    }
    // Written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(SecurityHelper::Decrypt(SecurityHelper::Encrypt(-2147483647 - 1)), "-2147483648");
    EXPECT_EQ(SecurityHelper::IntDecrypt(SecurityHelper::Encrypt(-42)), -42);
    // These texts unscramble correctly but are not numbers, and they too read as zero.
    EXPECT_EQ(SecurityHelper::IntDecrypt(SecurityHelper::Encrypt("police").value()), 0);
    EXPECT_EQ(SecurityHelper::FloatDecrypt(SecurityHelper::Encrypt("1.5.0").value()), 0.0F);
}

TEST_F(SecurityHelperTest, PassPhraseIsASettingValidatedBeforeUse) {
    EXPECT_FALSE(SecurityHelper::SetPassPhrase(""));
    EXPECT_FALSE(SecurityHelper::SetPassPhrase("cl\xC3\xA9"));
    // A refused phrase leaves the previous one in force.
    EXPECT_EQ(SecurityHelper::PASSWORD_HASH(), "k7m2wq");

    ASSERT_TRUE(SecurityHelper::SetPassPhrase("other1"));
    EXPECT_EQ(SecurityHelper::PASSWORD_HASH(), "other1");
    EXPECT_NE(SecurityHelper::Encrypt("sessions"), "GFIeQR4eBUQ=");
    EXPECT_EQ(SecurityHelper::Encrypt("sessions"), SecurityHelper::FastEncrypt("sessions", "other1"));
    EXPECT_EQ(SecurityHelper::Decrypt(SecurityHelper::Encrypt("sessions").value()), "sessions");
}

TEST_F(SecurityHelperTest, LoadsThePassPhraseSettingFile) {
    const TempDir dir;
    struct Case {
        const char* name;
        std::optional<std::string> content;
    };
    const Case rejected[] = {
        {"missing file", std::nullopt},
        {"not JSON", "{passPhrase: k7m2wq"},
        {"not an object", "[\"k7m2wq\"]"},
        {"no passPhrase", "{\"phrase\": \"abc\"}"},
        {"passPhrase not text", "{\"passPhrase\": 12}"},
        {"empty passPhrase", "{\"passPhrase\": \"\"}"},
    };
    // Differs from the default, so a failed load that fell back to the default would be noticed.
    ASSERT_TRUE(SecurityHelper::SetPassPhrase("before"));
    for (const auto& c : rejected) {
        // A case without content writes nothing and points at a path that does not exist.
        const auto file = c.content ? dir.Write("security.json", *c.content) : dir / "absent.json";
        EXPECT_FALSE(SecurityHelper::LoadPassPhraseSetting(file)) << c.name;
        EXPECT_EQ(SecurityHelper::PASSWORD_HASH(), "before") << c.name;
    }
    EXPECT_TRUE(SecurityHelper::LoadPassPhraseSetting(dir.Write("good.json", "{\"passPhrase\": \"zz9\"}")));
    EXPECT_EQ(SecurityHelper::PASSWORD_HASH(), "zz9");

    // The shipped setting and the built-in default must agree; changing one alone fails here.
    const auto shipped =
        std::filesystem::path(SIRENLINE_SOURCE_DIR) / "content/data/security.json";
    EXPECT_TRUE(SecurityHelper::LoadPassPhraseSetting(shipped));
    EXPECT_EQ(SecurityHelper::PASSWORD_HASH(), SecurityHelper::DEFAULT_PASS_PHRASE);
}

}  // namespace
}  // namespace game
