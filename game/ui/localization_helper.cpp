/*
 * Turns term keys into display text in a fixed order: look up the translation, fill in the
 * arguments, then change the case. A missing term or an unusable format still yields text. The
 * language is read anew for each lookup and culture, so text already handed out does not follow a
 * later language change.
 */
#include "game/ui/localization_helper.hpp"

#include "engine/core/assert.hpp"
#include "engine/core/log.hpp"
#include "engine/localization/localization_manager.hpp"
#include "engine/localization/text_case.hpp"
#include "engine/text/text_format.hpp"

#include <optional>

namespace game {

std::string LocalizationHelper::GetTermTranslationArgs(std::string_view key, int modifier,
                                                       std::span<const engine::FormatArg> args) {
    std::string text = engine::LocalizationManager::GetTranslation(key).value_or(std::string(key));
    // Without arguments the text is not parsed as a format, so braces in a plain term appear as
    // written.
    if (!args.empty()) {
        std::string error;
        std::optional<std::string> formatted = engine::TryFormatArgs(cultureInfo(), text, args, &error);
        if (formatted) {
            text = std::move(*formatted);
        } else {
            engine::LogWarn("localization: term \"{}\" in {} is not a usable format ({}); shown unformatted",
                            key, engine::LocalizationManager::CurrentLanguageCode(), error);
        }
    }
    // Case is changed last, so inserted arguments change too: a name passed with ToUpper also ends
    // up in capitals.
    return ApplyModifier(text, modifier);
}

std::string LocalizationHelper::ApplyModifier(std::string_view text, int modifier) {
    // Casting any int is well defined here; a code such as 7 matches no case and reaches the
    // unchanged copy below.
    switch (static_cast<Modifier>(modifier)) {
        case Modifier::ToUpper:
            return engine::TextCase::ToUpper(text);
        case Modifier::ToLower:
            return engine::TextCase::ToLower(text);
        case Modifier::ToUpperFirst:
            return engine::TextCase::UpperFirst(text);
        case Modifier::ToTitle:
            return engine::TextCase::ToTitle(text);
        case Modifier::None:
            break;
    }
    return std::string(text);
}

engine::CultureInfo LocalizationHelper::cultureInfo() {
    const std::string code = engine::LocalizationManager::CurrentLanguageCode();
    // Codes are compared whole, so a regional code such as "es-mx" stays with en-us.
    std::string_view name = "en-us";
    if (code == "es") {
        name = "es-es";
    } else if (code == "pt") {
        name = "pt-br";
    }
    const engine::CultureInfo* culture = engine::CultureInfo::Find(name);
    SIRENLINE_ASSERT(culture != nullptr, "display cultures are built into the text module");
    return culture != nullptr ? *culture : engine::CultureInfo::Invariant();
}

bool LocalizationHelper::IsCurrentLanguageCode(std::string_view code) {
    return engine::LocalizationManager::CurrentLanguageCode() == code;
}

}  // namespace game
