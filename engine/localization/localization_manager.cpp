/*
 * Holds one term table and the index of the current language in it, and answers translation
 * lookups from that pair. The loaders parse first and hand only a successfully parsed table to
 * UseTerms, which swaps it in, picks the language again and notifies listeners if its code
 * differs. Readers go through ChosenState, which makes the choice on first use. An index is valid
 * only for the table it was found in, so replacing the table always means choosing again.
 */
#include "engine/localization/localization_manager.hpp"

#include "engine/core/assert.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/player_prefs.hpp"

#include <cstdlib>
#include <utility>

namespace engine {
namespace {

// A header row alone gives one language and no terms, so index 0 is valid before anything is
// loaded and lookups simply find nothing.
TermTable EnglishOnlyTable() {
    std::optional<TermTable> table = TermTable::Parse("key,en\n");
    SIRENLINE_ASSERT(table.has_value(), "the built-in English table parses");
    return std::move(*table);
}

struct LocalizationState {
    TermTable terms = EnglishOnlyTable();
    // Position in terms.Languages(); provisional until `chosen` is true.
    int current = 0;
    bool chosen = false;
};

LocalizationState& State() {
    static LocalizationState state;
    return state;
}

// Returns the first candidate the table contains. With nothing stored, a system locale of "es" and
// the header "key,fr,en", the empty code is skipped, "es" gives -1 and "en" gives 1. The final 0
// relies on the table having at least one language.
int ChooseLanguage(const TermTable& terms) {
    const std::string stored = PlayerPrefs::GetString(LocalizationManager::languagePrefsKey, "");
    for (const std::string& code : {stored, LocalizationManager::SystemLanguageCode(),
                                    std::string(LocalizationManager::fallbackLanguageCode)}) {
        if (!code.empty()) {
            if (const int index = terms.FindLanguage(code); index >= 0) {
                return index;
            }
        }
    }
    return 0;
}

// Chooses the language on first use, so the preference store is read once it is installed.
LocalizationState& ChosenState() {
    LocalizationState& state = State();
    if (!state.chosen) {
        state.current = ChooseLanguage(state.terms);
        state.chosen = true;
    }
    return state;
}

}  // namespace

bool LocalizationManager::LoadTermsFromFile(const std::filesystem::path& file) {
    std::string error;
    std::optional<TermTable> table = TermTable::LoadFile(file, &error);
    if (!table) {
        LogError("localization: terms not loaded, keeping the previous ones: {}", error);
        return false;
    }
    LogInfo("localization: {} terms in {} languages from {}", table->TermCount(), table->Languages().size(),
            file.string());
    UseTerms(std::move(*table));
    return true;
}

bool LocalizationManager::LoadTermsFromText(std::string_view csvText, std::string_view source) {
    std::string error;
    std::optional<TermTable> table = TermTable::Parse(csvText, &error);
    if (!table) {
        LogError("localization: terms of {} not loaded, keeping the previous ones:\n{}", source, error);
        return false;
    }
    UseTerms(std::move(*table));
    return true;
}

void LocalizationManager::UseTerms(TermTable table) {
    LocalizationState& state = State();
    // Remembered as a code because the same index may mean another language in the new table. It
    // stays empty if no choice was made yet, and then installing a table raises no event.
    const std::string before =
        state.chosen ? state.terms.Languages()[static_cast<std::size_t>(state.current)].code : "";
    SIRENLINE_ASSERT(!table.Languages().empty(), "a term table has at least one language");
    state.terms = std::move(table);
    // The stored preference is read again but not rewritten, so a player's language that this
    // table lacks returns with a later table that has it.
    state.current = ChooseLanguage(state.terms);
    state.chosen = true;
    // Table, index and flag are all updated by now, so listeners already read the new language.
    if (!before.empty() && before != state.terms.Languages()[static_cast<std::size_t>(state.current)].code) {
        onLanguageChanged.Invoke();
    }
}

const TermTable& LocalizationManager::Terms() {
    return ChosenState().terms;
}

const std::vector<TermTable::Language>& LocalizationManager::Languages() {
    return Terms().Languages();
}

std::string LocalizationManager::CurrentLanguage() {
    const LocalizationState& state = ChosenState();
    return state.terms.Languages()[static_cast<std::size_t>(state.current)].name;
}

std::string LocalizationManager::CurrentLanguageCode() {
    const LocalizationState& state = ChosenState();
    return state.terms.Languages()[static_cast<std::size_t>(state.current)].code;
}

bool LocalizationManager::SetCurrentLanguage(std::string_view nameOrCode) {
    LocalizationState& state = ChosenState();
    const int index = state.terms.FindLanguage(nameOrCode);
    if (index < 0) {
        LogWarn("localization: no language \"{}\" in the terms; keeping {}", nameOrCode,
                CurrentLanguageCode());
        return false;
    }
    const std::string& code = state.terms.Languages()[static_cast<std::size_t>(index)].code;
    // Stored before the check for an unchanged index: picking the language that is already
    // current, perhaps only through the system locale, still records it as the player's choice.
    // The code is stored even if a name was passed in.
    PlayerPrefs::SetString(languagePrefsKey, code);
    if (index == state.current) {
        return true;
    }
    state.current = index;
    LogInfo("localization: language is now {}", code);
    // Comes last because `code` refers into the installed table, and a listener that installs
    // another one would invalidate it.
    onLanguageChanged.Invoke();
    return true;
}

std::optional<std::string> LocalizationManager::GetTranslation(std::string_view term) {
    const LocalizationState& state = ChosenState();
    // An empty cell yields nullopt just as an unknown term does, so a term not yet translated
    // falls through to English.
    if (std::optional<std::string> text = state.terms.Find(term, state.current)) {
        return text;
    }
    return state.terms.Find(term, state.terms.FindLanguage(fallbackLanguageCode));
}

std::string LocalizationManager::SystemLanguageCode() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that is set and not empty decides, even if its language is empty:
        // with LC_ALL=C, LANG is not consulted and ChooseLanguage moves on to the fallback.
        if (value != nullptr && *value != '\0') {
            return LanguageCodeFromLocale(value);
        }
    }
    return "";
}

std::string LocalizationManager::LanguageCodeFromLocale(std::string_view locale) {
    // Cutting comes before the comparison so that "C.UTF-8" is recognised as "C". Without a
    // separator the search returns npos and substr keeps the whole name.
    const std::string_view base = locale.substr(0, locale.find_first_of("_-.@"));
    if (base == "C" || base == "POSIX") {
        return "";
    }
    std::string code;
    for (const char c : base) {
        // Lowers ASCII letters only, so the result does not depend on the C locale in force.
        code.push_back((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return code;
}

void LocalizationManager::Reset() {
    // Clears `chosen` too, so the next read chooses afresh; the stored preference is left alone
    // and listeners are dropped without being called.
    State() = LocalizationState{};
    onLanguageChanged.Clear();
}

}  // namespace engine
