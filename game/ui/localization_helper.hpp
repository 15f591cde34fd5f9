#pragma once

#include "engine/text/culture_info.hpp"
#include "engine/text/format_arg.hpp"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace game {

/// The game's layer over the localization service: every displayed text is fetched, formatted and
/// case-modified here, and grouped numbers use the display culture of the current language.
class LocalizationHelper {
public:
    /// Text modification codes passed with a term (the integer values are the configured codes).
    enum class Modifier {
        None = 0,
        ToUpper = 1,
        ToLower = 2,
        ToUpperFirst = 3,
        ToTitle = 4,
    };

    /// The translation of `key` in the current language (the key itself when it has none), used
    /// as a composite format in the display culture when `args` is not empty, then modified by
    /// code `modifier` (0..4; any other code leaves the text unchanged).
    template <class... A>
    static std::string GetTermTranslation(std::string_view key, int modifier = 0, const A&... args) {
        const std::array<engine::FormatArg, sizeof...(A)> erased{engine::FormatArg(args)...};
        return GetTermTranslationArgs(key, modifier, erased);
    }
    /// GetTermTranslation with a named modifier.
    template <class... A>
    static std::string GetTermTranslation(std::string_view key, Modifier modifier, const A&... args) {
        return GetTermTranslation(key, static_cast<int>(modifier), args...);
    }
    /// GetTermTranslation over already erased arguments.
    static std::string GetTermTranslationArgs(std::string_view key, int modifier,
                                              std::span<const engine::FormatArg> args);

    /// `text` changed by modification code `modifier` (0..4); other codes return it unchanged.
    static std::string ApplyModifier(std::string_view text, int modifier);

    /// The display culture of the current language: "en" en-us, "es" es-es, "pt" pt-br, any
    /// other en-us. A fresh copy on every call.
    static engine::CultureInfo cultureInfo();

    /// True when the current language code equals `code` exactly ("es").
    static bool IsCurrentLanguageCode(std::string_view code);
};

}  // namespace game
