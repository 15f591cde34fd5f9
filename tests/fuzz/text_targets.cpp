/*
 * Checks the text decoders with arbitrary bytes. Where a decoder accepts its input, most targets
 * turn the result back into text and test what must hold for it; rejected input simply ends the
 * run.
 */
#include <string>
#include <string_view>

#include "engine/text/base64.hpp"
#include "engine/text/culture_info.hpp"
#include "engine/text/date_time.hpp"
#include "engine/text/number_parse.hpp"
#include "engine/text/text_format.hpp"
#include "engine/text/utf.hpp"
#include "tests/fuzz/fuzz_target.hpp"

namespace {

std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace

SIRENLINE_FUZZ_TARGET(Base64Decode, "GFIeQR4eBUQ=", "WQJd", "", "=", "A===", "AB==", "AB=C") {
    const std::string_view text = AsText(data, size);
    if (const auto bytes = engine::Base64Decode(text)) {
        // Strict decoding accepts only canonical text, so encoding gives it back.
        FUZZ_CHECK(engine::Base64Encode(*bytes) == text);
    }
}

SIRENLINE_FUZZ_TARGET(Utf8RoundTrip, "ñandú", "ação", "\xF0\x9F\x9A\x93", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80") {
    const std::string_view text = AsText(data, size);
    if (const auto units = engine::Utf8ToUtf16(text)) {
        FUZZ_CHECK(engine::IsWellFormedUtf16(*units));
        // Comparing with the original bytes also catches a decoder that quietly replaces malformed
        // input instead of refusing it.
        FUZZ_CHECK(engine::Utf16ToUtf8(*units) == text);
    }
}

SIRENLINE_FUZZ_TARGET(DateTimeParse, "2024-03-05T14:07:09.123", "2024-03-05", "03/05/2024 14:07:09",
                      "2024-03-05T14:07:09Z", "2024-02-30", "9999-12-31T23:59:59.9999999") {
    const std::string_view text = AsText(data, size);
    if (const auto parsed = engine::DateTime::Parse(text, engine::DateTime::ZoneHandling::RoundtripKind)) {
        // Only three fraction digits are written, so a time ending in .9999999 loses four. That is
        // why the second parse must succeed but is not compared with the first.
        const std::string layout = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fff";
        const auto again = engine::DateTime::Parse(parsed->Format(layout), engine::DateTime::ZoneHandling::RoundtripKind);
        FUZZ_CHECK(again.has_value());
    }
}

SIRENLINE_FUZZ_TARGET(NumberParse, "250", "-0", "1,234.5", "1e39", "  7 ", "NaN", "2147483648", "1.5E-3") {
    const std::string_view text = AsText(data, size);
    for (const char* name : {"", "es-es"}) {
        // The empty name selects the invariant culture directly; the other goes through Find,
        // whose pointer is checked before use.
        const engine::CultureInfo* culture = *name == '\0' ? &engine::CultureInfo::Invariant() : engine::CultureInfo::Find(name);
        FUZZ_CHECK(culture != nullptr);
        if (const auto value = engine::ParseInt(text, *culture)) {
            // The value is compared, not the text, because input such as "  7 " is not written
            // back with its spaces. A failed second parse breaks the check too.
            FUZZ_CHECK(engine::ParseInt(engine::Format(*culture, "{0}", *value), *culture) == value);
        }
        (void)engine::ParseFloat(text, *culture);
        (void)engine::ParseDouble(text, *culture);
    }
}

SIRENLINE_FUZZ_TARGET(CompositeFormat, "{0}", "{0:0.00}", "{0:N0}", "{1:D3} {0}", "{{0}}", "{0,-8:0.0}", "{", "{0:") {
    const std::string_view format = AsText(data, size);
    // Only indexes 0 to 2 have arguments, so a format with {3} must be handled without reading
    // past them.
    std::string error;
    (void)engine::TryFormat(&error, engine::CultureInfo::Invariant(), format, 1234.5678, -42, "text");
}
