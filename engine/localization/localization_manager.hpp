#pragma once

#include "engine/core/event.hpp"
#include "engine/localization/term_table.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The process-wide localization service: the loaded term table, the current language and the
/// language-changed notification. Main thread only.
///
/// The current language is chosen whenever a table is installed: the language the player chose
/// last (stored as a plain entry under `languagePrefsKey` in the engine preference store), else
/// the system locale's language (LC_ALL, LC_MESSAGES, then LANG), else English, else the table's
/// first language. Until a table is loaded the service knows English only and translates nothing.
class LocalizationManager {
public:
    /// Plain preference entry holding the code of the language the player chose ("es").
    static constexpr std::string_view languagePrefsKey = "localization.language";
    /// Code of the language translations fall back to.
    static constexpr std::string_view fallbackLanguageCode = "en";

    /// Raised after the current language changed to a different one.
    static inline Event<> onLanguageChanged;

    /// Installs the terms of a CSV file; on a missing or malformed file logs every problem with
    /// its line and returns false, keeping the terms loaded before.
    static bool LoadTermsFromFile(const std::filesystem::path& file);
    /// LoadTermsFromFile for CSV text already in memory; `source` names it in the log.
    static bool LoadTermsFromText(std::string_view csvText, std::string_view source = "terms");
    /// Installs `table` and chooses the current language again (raising onLanguageChanged when it changes).
    static void UseTerms(TermTable table);
    /// The installed terms.
    static const TermTable& Terms();

    /// The languages of the installed terms, in table order.
    static const std::vector<TermTable::Language>& Languages();
    /// Name of the current language ("English").
    static std::string CurrentLanguage();
    /// Code of the current language ("en").
    static std::string CurrentLanguageCode();
    /// Makes the language with this code or name (ignoring case) current and stores the choice;
    /// false (logged, nothing changed) when the terms have no such language.
    static bool SetCurrentLanguage(std::string_view nameOrCode);

    /// The translation of `term` in the current language, else in English; nullopt when the term
    /// is unknown or has neither translation.
    static std::optional<std::string> GetTranslation(std::string_view term);

    /// Language code of the system locale ("es" for "es_ES.UTF-8"); empty when unset, "C" or "POSIX".
    static std::string SystemLanguageCode();
    /// Language code of one locale name ("pt_BR.UTF-8@euro" -> "pt"); empty for "", "C" and "POSIX".
    static std::string LanguageCodeFromLocale(std::string_view locale);

    /// Back to the start state (English only, no terms, no listeners); for tests and shutdown.
    static void Reset();
};

}  // namespace engine
