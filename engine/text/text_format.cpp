/*
 * Expands composite format strings in a single pass over the format. The parser alternates between
 * copying literal text and reading one item, and both steps advance a shared position and append
 * to a shared output. A failing step records its reason and returns false, which travels up and
 * discards the partial output. The two public functions differ in what a failure yields: an empty
 * optional, or the format string itself.
 */
#include "engine/text/text_format.hpp"

namespace engine {

namespace {

// Widest index and alignment read from an item, like the runtime's parser.
constexpr int kItemNumberLimit = 1000000;

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// The runtime pads to a width in UTF-16 code units: one per code point, two above U+FFFF.
size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes are skipped, so each character counts once at its lead byte: a
        // two-byte letter adds 1, and a four-byte sequence (lead byte 0xF0 or above) adds 2 for
        // its surrogate pair.
        if ((byte & 0xC0) != 0x80) {
            units += (byte >= 0xF0) ? 2 : 1;
        }
    }
    return units;
}

// Good for one Run, which moves the output away. It holds views and references, so the format,
// arguments and culture must outlive it.
class CompositeParser {
public:
    CompositeParser(const CultureInfo& culture, std::string_view format, std::span<const FormatArg> args,
                    std::string* error)
        : culture(culture), format(format), args(args), error(error) {}

    std::optional<std::string> Run();

private:
    bool CopyLiteral();
    bool ReadItem();
    bool ReadNumber(int& value);
    bool ReadItemFormat(std::string& itemFormat);
    bool Fail(std::string_view reason, size_t offset);

    bool AtEnd() const { return pos == format.size(); }
    char Peek() const { return pos < format.size() ? format[pos] : '\0'; }
    void SkipSpaces() {
        while (!AtEnd() && format[pos] == ' ') {
            ++pos;
        }
    }

    const CultureInfo& culture;
    std::string_view format;
    std::span<const FormatArg> args;
    std::string* error;
    size_t pos = 0;
    // Offset of the current item's '{'. Most item errors report it rather than the place where
    // reading stopped.
    size_t itemStart = 0;
    std::string out;
};

// The false result lets callers fail with a single return statement; a null error pointer just
// drops the message.
bool CompositeParser::Fail(std::string_view reason, size_t offset) {
    if (error != nullptr) {
        *error = std::string(reason) + " at offset " + std::to_string(offset) + " of format \"" +
                 std::string(format) + "\"";
    }
    return false;
}

// Copies text up to the next item; returns false on a lone '}'.
bool CompositeParser::CopyLiteral() {
    while (!AtEnd()) {
        const char ch = format[pos++];
        if (ch == '}') {
            if (Peek() != '}') {
                return Fail("unmatched '}'", pos - 1);
            }
            ++pos;
        } else if (ch == '{') {
            if (Peek() != '{') {
                // Steps back so that ReadItem starts on the '{' and can record its offset.
                --pos;
                return true;
            }
            ++pos;
        }
        // For a doubled brace the second one has been skipped by now, so "{{" adds a single '{'.
        out.push_back(ch);
    }
    return true;
}

// The caller must have checked that a digit is next, because the loop consumes the first character
// untested. Ending right after the digits is an error, since an item still needs its '}'.
bool CompositeParser::ReadNumber(int& value) {
    value = 0;
    char ch = Peek();
    do {
        value = value * 10 + (ch - '0');
        ++pos;
        if (AtEnd()) {
            return Fail("unclosed format item", itemStart);
        }
        ch = format[pos];
    } while (IsDigit(ch) && value < kItemNumberLimit);
    return true;
}

// Starts on the ':' and, on success, leaves pos on the closing '}' for ReadItem to check.
bool CompositeParser::ReadItemFormat(std::string& itemFormat) {
    ++pos;
    while (true) {
        if (AtEnd()) {
            return Fail("unclosed format item", itemStart);
        }
        const char ch = format[pos++];
        if (ch == '{') {
            if (Peek() != '{') {
                return Fail("'{' inside an item's format string", pos - 1);
            }
            ++pos;
        } else if (ch == '}') {
            // Doubled braces are literal here too, and pairs are taken from the left: "{0:N0}}}"
            // has the format "N0}" and ends at the third brace.
            if (Peek() != '}') {
                --pos;
                return true;
            }
            ++pos;
        }
        itemFormat.push_back(ch);
    }
}

bool CompositeParser::ReadItem() {
    itemStart = pos;
    ++pos;
    // Spaces are allowed after the index and around the comma, but not here or between '-' and the
    // width.
    if (!IsDigit(Peek())) {
        return Fail("format item without an argument index", itemStart);
    }
    int index = 0;
    if (!ReadNumber(index)) {
        return false;
    }
    // Checked before the rest of the item is read, so a missing argument is reported ahead of any
    // later syntax error.
    if (static_cast<size_t>(index) >= args.size()) {
        return Fail("format item names argument " + std::to_string(index) + " but " +
                        std::to_string(args.size()) + " were given",
                    itemStart);
    }
    SkipSpaces();
    bool leftAlign = false;
    int width = 0;
    if (Peek() == ',') {
        ++pos;
        SkipSpaces();
        if (Peek() == '-') {
            leftAlign = true;
            ++pos;
        }
        if (!IsDigit(Peek())) {
            return Fail(AtEnd() ? "unclosed format item" : "bad alignment in format item", itemStart);
        }
        if (!ReadNumber(width)) {
            return false;
        }
    }
    SkipSpaces();
    std::string itemFormat;
    if (Peek() == ':' && !ReadItemFormat(itemFormat)) {
        return false;
    }
    if (Peek() != '}') {
        return Fail(AtEnd() ? "unclosed format item" : "unexpected character in format item", itemStart);
    }
    ++pos;
    std::string detail;
    const std::optional<std::string> text =
        args[static_cast<size_t>(index)].TryToString(itemFormat, culture, &detail);
    if (!text) {
        return Fail("argument " + std::to_string(index) + ": " + detail, itemStart);
    }
    const size_t length = Utf16Length(*text);
    // The comparison guards the unsigned subtraction; text wider than the field is written whole.
    // With "42", width 5 gives three spaces.
    const size_t pad = static_cast<size_t>(width) > length ? static_cast<size_t>(width) - length : 0;
    if (!leftAlign) {
        out.append(pad, ' ');
    }
    out += *text;
    if (leftAlign) {
        out.append(pad, ' ');
    }
    return true;
}

std::optional<std::string> CompositeParser::Run() {
    while (true) {
        if (!CopyLiteral()) {
            return std::nullopt;
        }
        // CopyLiteral succeeds either at the end or on an item's '{', so past this test ReadItem
        // has its starting brace.
        if (AtEnd()) {
            // The output is a member, so without the move it would be copied.
            return std::move(out);
        }
        if (!ReadItem()) {
            return std::nullopt;
        }
    }
}

}  // namespace

std::optional<std::string> TryFormatArgs(const CultureInfo& culture, std::string_view format,
                                         std::span<const FormatArg> args, std::string* error) {
    return CompositeParser(culture, format, args, error).Run();
}

std::string FormatArgs(const CultureInfo& culture, std::string_view format, std::span<const FormatArg> args) {
    // No error pointer is passed, so the reason for a failure is lost here; callers that need it
    // use TryFormatArgs.
    std::optional<std::string> text = TryFormatArgs(culture, format, args);
    return text ? std::move(*text) : std::string(format);
}

}  // namespace engine
