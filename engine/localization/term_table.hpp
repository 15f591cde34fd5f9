#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The translations of every term, one column per language, read from a CSV file whose header
/// is "key" followed by language codes ("key,en,es,pt"). Term keys are exact (case-sensitive);
/// an empty cell means the term has no translation in that language.
class TermTable {
public:
    /// A language of the table: its code as written in the header (lower case) and its name.
    struct Language {
        std::string code;
        std::string name;
    };

    /// The table held by UTF-8 CSV `text`; nullopt when it is malformed, with the problems found
    /// as "line N: reason" lines in *error (may be nullptr).
    static std::optional<TermTable> Parse(std::string_view text, std::string* error = nullptr);
    /// Parse of the file's contents; nullopt with the reason when it cannot be read or parsed.
    static std::optional<TermTable> LoadFile(const std::filesystem::path& file, std::string* error = nullptr);

    /// English name of a language code ("es" -> "Spanish"); the code itself when unknown.
    static std::string LanguageName(std::string_view code);

    /// The languages in header order.
    [[nodiscard]] const std::vector<Language>& Languages() const { return languages_; }
    /// Position of the language whose code or name equals `codeOrName` ignoring case; -1 if none.
    [[nodiscard]] int FindLanguage(std::string_view codeOrName) const;
    /// True when the table defines `term` (in any language, even with every cell empty).
    [[nodiscard]] bool HasTerm(std::string_view term) const;
    /// The non-empty translation of `term` in language `languageIndex`, or nullopt.
    [[nodiscard]] std::optional<std::string> Find(std::string_view term, int languageIndex) const;
    /// Number of terms.
    [[nodiscard]] std::size_t TermCount() const { return terms_.size(); }
    /// Every term key, sorted.
    [[nodiscard]] std::vector<std::string> TermKeys() const;

private:
    std::vector<Language> languages_;
    std::map<std::string, std::vector<std::string>, std::less<>> terms_;
};

}  // namespace engine
