/*
 * Checks that Base64Encode and Base64Decode are inverses, using known vectors, byte runs of
 * several lengths and UTF-8 texts, and that malformed text is refused with a fitting reason.
 * Decoding yields an optional: empty on failure, with the explanation written to an error string
 * if one is passed.
 */
#include "engine/text/base64.hpp"

#include "engine/text/utf.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(Base64Test, Rfc4648Vectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64Encode(Bytes(plain)), encoded);
        EXPECT_EQ(Base64Decode(encoded), Bytes(plain)) << encoded;
    }
}

TEST(Base64Test, EveryByteValueRoundTrips) {
    std::vector<uint8_t> all(256);
    for (size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<uint8_t>(i);
    }
    // Lengths 0, 85, 170 and 255 leave remainders 0, 1, 2 and 0 modulo 3, so each form of padding
    // occurs.
    for (size_t length = 0; length <= all.size(); length += 85) {
        const std::vector<uint8_t> part(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_EQ(Base64Decode(Base64Encode(part)), part);
    }
    // These bits split into the six-bit groups 62, 63, 62, 63, the two alphabet entries that
    // URL-safe variants replace.
    EXPECT_EQ(Base64Encode(std::vector<uint8_t>{0xFB, 0xFF, 0xBF}), "+/+/");
}

TEST(Base64Test, RejectsWithReason) {
    // Reasons are matched as substrings. In "Zh==" and "Zm9=" the last letter carries set bits
    // that no output byte would hold.
    const std::pair<const char*, const char*> cases[] = {
        {"Zg=", "multiple of 4"},
        {"Zm9vY", "multiple of 4"},
        {"Zm 9", "outside the alphabet"},
        {"Zm9v\n\n\n\n", "outside the alphabet"},
        {"Zm-v", "outside the alphabet"},
        {"Zm_v", "outside the alphabet"},
        {"\xC3\xB1Zm", "outside the alphabet"},
        {"Zg=a", "padding before the end"},
        {"Zg==Zm8=", "padding before the end"},
        {"Z===", "at most 2"},
        {"====", "at most 2"},
        {"Zh==", "non-zero bits"},
        {"Zm9=", "non-zero bits"},
    };
    for (const auto& [text, reason] : cases) {
        std::string error;
        EXPECT_FALSE(Base64Decode(text, &error).has_value()) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << text << ": " << error;
    }
    // The error argument may be left out.
    EXPECT_FALSE(Base64Decode("Zg=").has_value());
}

TEST(Base64Test, Utf8TextsRoundTrip) {
    const char* texts[] = {"ñandú", "ação", "Привет", "漢字かな", "مرحبا", "😀 U+10FFFF \xF4\x8F\xBF\xBF"};
    for (const char* text : texts) {
        const std::optional<std::vector<uint8_t>> decoded = Base64Decode(Base64Encode(Bytes(text)));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), text);
    }
    EXPECT_EQ(Base64Encode(Bytes("ñandú")), "w7FhbmTDug==");
}

}  // namespace
}  // namespace engine
