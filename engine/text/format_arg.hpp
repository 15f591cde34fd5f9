#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class CultureInfo;

/// One argument of a composite format, erased to a small value so the formatting code lives in
/// one translation unit. Text arguments are borrowed: the FormatArg must not outlive them.
class FormatArg {
public:
    /// What the argument holds; integers keep their signedness and bit width.
    enum class Kind { Signed, Unsigned, Float, Double, Bool, Char, Text };

    /// A signed integer of any width (8..64 bits).
    template <std::signed_integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, wchar_t>) FormatArg(T value)
        : kind(Kind::Signed), bits(static_cast<int>(sizeof(T) * 8)), signedValue(value) {}
    /// An unsigned integer of any width (8..64 bits).
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
             !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>)
        FormatArg(T value)
        : kind(Kind::Unsigned), bits(static_cast<int>(sizeof(T) * 8)), unsignedValue(value) {}
    /// A single-precision value: 7 significant digits by default.
    FormatArg(float value) : kind(Kind::Float), floatValue(value) {}
    /// A double-precision value: 15 significant digits by default.
    FormatArg(double value) : kind(Kind::Double), doubleValue(value) {}
    /// A boolean, written "True" or "False" whatever the format.
    FormatArg(bool value) : kind(Kind::Bool), boolValue(value) {}
    /// A character, written as itself whatever the format.
    FormatArg(char value) : kind(Kind::Char), charValue(value) {}
    /// A UTF-8 text, written as itself whatever the format; nullptr writes nothing.
    FormatArg(const char* value) : kind(Kind::Text), text(value ? value : "") {}
    /// A UTF-8 text, written as itself whatever the format.
    FormatArg(std::string_view value) : kind(Kind::Text), text(value) {}
    /// A UTF-8 text, written as itself whatever the format.
    FormatArg(const std::string& value) : kind(Kind::Text), text(value) {}
    /// long double and nullptr are not format arguments.
    FormatArg(long double) = delete;
    FormatArg(std::nullptr_t) = delete;

    /// The argument's kind.
    Kind GetKind() const { return kind; }
    /// Bit width of an integer argument (8, 16, 32 or 64); 0 for other kinds.
    int Bits() const { return bits; }
    /// The value of a Signed argument.
    int64_t SignedValue() const { return signedValue; }
    /// The value of an Unsigned argument.
    uint64_t UnsignedValue() const { return unsignedValue; }
    /// The value of a Float argument.
    float FloatValue() const { return floatValue; }
    /// The value of a Double argument.
    double DoubleValue() const { return doubleValue; }
    /// The value of a Bool argument.
    bool BoolValue() const { return boolValue; }
    /// The value of a Char argument.
    char CharValue() const { return charValue; }
    /// The value of a Text argument.
    std::string_view Text() const { return text; }

    /// The argument written with a standard or custom format string ("" = general); nullopt with
    /// the reason in *error when the format does not apply (e.g. "D2" on a double).
    std::optional<std::string> TryToString(std::string_view format, const CultureInfo& culture,
                                           std::string* error = nullptr) const;

private:
    Kind kind;
    int bits = 0;
    union {
        int64_t signedValue;
        uint64_t unsignedValue;
        float floatValue;
        double doubleValue;
        bool boolValue;
        char charValue;
    };
    std::string_view text;
};

}  // namespace engine
