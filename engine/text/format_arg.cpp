/*
 * Booleans, characters and texts are written directly, without reading the format or the culture,
 * and the four numeric kinds go to NumberFormatter, so a nullopt or an error text can come only
 * from there.
 */
#include "engine/text/format_arg.hpp"

#include "engine/text/number_formatter.hpp"

namespace engine {

std::optional<std::string> FormatArg::TryToString(std::string_view format, const CultureInfo& culture,
                                                  std::string* error) const {
    switch (kind) {
        case Kind::Bool:
            return std::string(boolValue ? "True" : "False");
        case Kind::Char:
            return std::string(1, charValue);
        case Kind::Text:
            return std::string(text);
        default:
            return NumberFormatter::Format(*this, format, culture, error);
    }
}

}  // namespace engine
