#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "game/persistence/ini_helper.hpp"
#include "game/persistence/ini_value.hpp"
#include "tests/fuzz/fuzz_target.hpp"

namespace {

std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The document after one merge of `helper`'s changes, parsed again.
void Reparse(game::IniHelper& helper) {
    helper.OpenFromString(helper.ToString());
    helper.SetAutoFlush(true);
}

}  // namespace

// Any document text: a written pair reads back after a merge and a fresh parse, a deleted one is
// gone, and merging the merged text again without news changes nothing.
SIRENLINE_FUZZ_TARGET(IniDocumentParse, "[a]\nx=1\nx=2\n[a]\ny=3\n", "; c\n[fuzz]\nfuzz_key=old\n\n[b]\nz=\n",
                      "=5\nx\n[]\n[ s ]\n k = v \n", "[fuzz]\r\nk=1\r\n[fuzz]\r\nfuzz_key=2", "", "[\n]\n[[x]]") {
    game::IniHelper helper;
    helper.OpenFromString(std::string(AsText(data, size)));
    helper.SetAutoFlush(true);
    FUZZ_CHECK(helper.WriteValue("fuzz", "fuzz_key", "written"));
    Reparse(helper);
    FUZZ_CHECK(helper.ReadValue("fuzz", "fuzz_key", "missing") == "written");

    const std::string merged = helper.ToString();
    FUZZ_CHECK(helper.WriteValue("fuzz", "fuzz_key", "written"));
    FUZZ_CHECK(helper.ToString() == merged);

    helper.KeyDelete("fuzz", "fuzz_key");
    Reparse(helper);
    FUZZ_CHECK(!helper.IsKeyExists("fuzz", "fuzz_key"));
}

// Typed value texts: whatever parses is written back as a text that parses to the same value.
SIRENLINE_FUZZ_TARGET(IniValueParse, "42", " (1,234) ", "1.5e3", "-0.0", "1e400", "0aff", "zz", "03/05/2024 14:07:09",
                      "NaN", "12-", "9223372036854775808") {
    const std::string_view text = AsText(data, size);
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    if (const auto value = game::IniValue::ToInteger(text, kMin, kMax)) {
        FUZZ_CHECK(game::IniValue::ToInteger(game::IniValue::FromInteger(*value), kMin, kMax) == value);
        FUZZ_CHECK(game::IniValue::ToDouble(text).has_value());
    }
    if (const auto value = game::IniValue::ToDouble(text); value && !std::isnan(*value)) {
        FUZZ_CHECK(game::IniValue::ToDouble(game::IniValue::FromDouble(*value)) == value);
    }
    if (const auto bytes = game::IniValue::ToBytes(text)) {
        std::string lower(text.substr(0, bytes->size() * 2));
        for (char& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        FUZZ_CHECK(game::IniValue::FromBytes(*bytes) == lower);
    }
    if (const auto date = game::IniValue::ToDateTime(text)) {
        FUZZ_CHECK(game::IniValue::ToDateTime(game::IniValue::FromDateTime(*date)).has_value());
    }
}
