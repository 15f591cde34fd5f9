/*
 * Turns CSV text into a term table that is either complete or not returned at all. Parse takes the
 * records from CsvParser, reads the first non-blank one as the header, then checks and stores the
 * later ones, while a Problems object collects what is wrong so that one run can report many
 * mistakes. A single problem discards the table. A table that Parse returns therefore has at least
 * one language, unique codes and keys, and one cell per language for every term, which the lookups
 * build on.
 */
#include "engine/localization/term_table.hpp"

#include "engine/core/file_text.hpp"

#include "engine/localization/csv_parser.hpp"
#include "engine/text/utf.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <utility>

namespace engine {
namespace {

// Collected problems stop at this count so a badly broken file gives a readable report.
constexpr std::size_t maxReportedProblems = 20;

// Changes ASCII letters only, whatever the C locale, so the bytes of multi-byte UTF-8 characters
// stay intact.
char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) { return AsciiLower(c); });
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The size test must come first: std::equal reads as many elements of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// A language code: two or three letters, optionally followed by '-' or '_' and a region ("pt-br").
bool IsLanguageCode(std::string_view code) {
    // Only the first separator splits: "pt-br" gives "pt" and "br", while "zh-hant-tw" leaves
    // "hant-tw" as the region and fails because '-' is not alphanumeric. Without a separator, npos
    // makes base the whole code.
    const std::size_t split = code.find_first_of("-_");
    const std::string_view base = code.substr(0, split);
    const auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto isAlnum = [&](char c) { return isAlpha(c) || (c >= '0' && c <= '9'); };
    if (base.size() < 2 || base.size() > 3 || !std::all_of(base.begin(), base.end(), isAlpha)) {
        return false;
    }
    if (split == std::string_view::npos) {
        return true;
    }
    const std::string_view region = code.substr(split + 1);
    return region.size() >= 2 && region.size() <= 8 && std::all_of(region.begin(), region.end(), isAlnum);
}

bool IsBlankRecord(const CsvParser::Record& record) {
    return std::all_of(record.cells.begin(), record.cells.end(),
                       [](const std::string& c) { return c.empty(); });
}

// Keeps the text of the first maxReportedProblems problems but counts them all: 25 problems give
// 20 lines and "(5 more problems)".
class Problems {
public:
    void Add(int line, std::string reason) {
        if (lines_.size() < maxReportedProblems) {
            lines_.push_back("line " + std::to_string(line) + ": " + std::move(reason));
        }
        ++count_;
    }
    [[nodiscard]] bool Any() const { return count_ > 0; }
    [[nodiscard]] std::string Text() const {
        std::string out;
        for (const std::string& line : lines_) {
            out += out.empty() ? line : "\n" + line;
        }
        if (count_ > lines_.size()) {
            out += "\n(" + std::to_string(count_ - lines_.size()) + " more problems)";
        }
        return out;
    }

private:
    std::vector<std::string> lines_;
    std::size_t count_ = 0;
};

std::vector<TermTable::Language> ReadHeader(const CsvParser::Record& header, Problems& problems) {
    std::vector<TermTable::Language> languages;
    if (!EqualsIgnoreCase(header.cells.front(), "key")) {
        problems.Add(header.line, "the first header cell must be \"key\"");
    }
    if (header.cells.size() < 2) {
        problems.Add(header.line, "the header names no language");
    }
    for (std::size_t i = 1; i < header.cells.size(); ++i) {
        const std::string code = AsciiLower(header.cells[i]);
        if (!IsLanguageCode(code)) {
            problems.Add(header.line, "header cell " + std::to_string(i + 1) + " \"" + header.cells[i] +
                                          "\" is not a language code");
        } else if (std::any_of(languages.begin(), languages.end(),
                               [&](const TermTable::Language& l) { return l.code == code; })) {
            problems.Add(header.line, "language \"" + code + "\" appears twice in the header");
        }
        // Added even when the cell was rejected, so the column count still matches the header and
        // correct rows are not reported for a wrong number of cells.
        languages.push_back({code, TermTable::LanguageName(code)});
    }
    return languages;
}

void CheckCells(const CsvParser::Record& record, std::size_t columns, Problems& problems) {
    if (record.cells.size() != columns) {
        problems.Add(record.line, "expected " + std::to_string(columns) + " cells, found " +
                                      std::to_string(record.cells.size()));
    }
    for (std::size_t i = 0; i < record.cells.size(); ++i) {
        std::string reason;
        // The converted text is discarded; the conversion serves as a validity check that also
        // supplies the reason.
        if (!Utf8ToUtf16(record.cells[i], &reason)) {
            problems.Add(record.line,
                         "cell " + std::to_string(i + 1) + " is not valid UTF-8 (" + reason + ")");
        }
    }
}

}  // namespace

std::optional<TermTable> TermTable::Parse(std::string_view text, std::string* error) {
    std::string syntaxError;
    std::optional<std::vector<CsvParser::Record>> records = CsvParser::Parse(text, &syntaxError);
    if (!records) {
        if (error != nullptr) {
            *error = std::move(syntaxError);
        }
        return std::nullopt;
    }
    // Rows of nothing but commas go too. This must run before the header is picked, and it makes
    // the front() calls valid: all_of is true for no cells, so a record without cells is removed
    // as well. Each record carries its own line number, so reports still point at the right place.
    std::erase_if(*records, IsBlankRecord);
    Problems problems;
    if (records->empty()) {
        problems.Add(1, "the header \"key,<language codes>\" is missing");
    }
    TermTable table;
    // Remembers where each key was first defined, so a duplicate can be reported with that line.
    std::map<std::string, int, std::less<>> firstLines;
    for (std::size_t r = 0; r < records->size(); ++r) {
        const CsvParser::Record& record = (*records)[r];
        if (r == 0) {
            table.languages_ = ReadHeader(record, problems);
            // Measured against its own size, the header cannot fail the count check; this call
            // tests only its UTF-8.
            CheckCells(record, record.cells.size(), problems);
            continue;
        }
        CheckCells(record, table.languages_.size() + 1, problems);
        const std::string& key = record.cells.front();
        if (key.empty()) {
            problems.Add(record.line, "the term key is empty");
            continue;
        }
        if (const auto seen = firstLines.find(key); seen != firstLines.end()) {
            problems.Add(record.line,
                         "term \"" + key + "\" is already defined on line " + std::to_string(seen->second));
            continue;
        }
        firstLines.emplace(key, record.line);
        std::vector<std::string> cells(record.cells.begin() + 1, record.cells.end());
        // Changes the size only for a row CheckCells has already reported, in which case the table
        // is discarded below.
        cells.resize(table.languages_.size());
        table.terms_.emplace(key, std::move(cells));
    }
    if (problems.Any()) {
        if (error != nullptr) {
            *error = problems.Text();
        }
        return std::nullopt;
    }
    return table;
}

std::optional<TermTable> TermTable::LoadFile(const std::filesystem::path& file, std::string* error) {
    const std::optional<std::string> contents = ReadFileText(file, error);
    if (!contents) {
        return std::nullopt;
    }
    // A local string takes the report so that the file name can be put in front of it;
    // ReadFileText above gets the caller's pointer directly.
    std::string reason;
    std::optional<TermTable> table = Parse(*contents, &reason);
    if (!table && error != nullptr) {
        *error = file.string() + ":\n" + reason;
    }
    return table;
}

std::string TermTable::LanguageName(std::string_view code) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> names{{
        {"de", "German"},
        {"en", "English"},
        {"es", "Spanish"},
        {"fr", "French"},
        {"it", "Italian"},
        {"ja", "Japanese"},
        {"ko", "Korean"},
        {"nl", "Dutch"},
        {"pl", "Polish"},
        {"pt", "Portuguese"},
        {"ru", "Russian"},
        {"zh", "Chinese"},
    }};
    // The region is dropped for the lookup only: "pt-br" is found as "pt" and named "Portuguese",
    // while an unlisted "sv-se" comes back whole.
    const std::string base = AsciiLower(code.substr(0, code.find_first_of("-_")));
    for (const auto& [known, name] : names) {
        if (known == base) {
            return std::string(name);
        }
    }
    return std::string(code);
}

// Tests code and name column by column, so the leftmost column wins when names coincide, as they
// do for "pt-br" and "pt-pt".
int TermTable::FindLanguage(std::string_view codeOrName) const {
    for (std::size_t i = 0; i < languages_.size(); ++i) {
        if (EqualsIgnoreCase(languages_[i].code, codeOrName) ||
            EqualsIgnoreCase(languages_[i].name, codeOrName)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool TermTable::HasTerm(std::string_view term) const {
    // The map's std::less<> lets find compare the string_view directly, without building a
    // std::string key.
    return terms_.find(term) != terms_.end();
}

std::optional<std::string> TermTable::Find(std::string_view term, int languageIndex) const {
    const auto found = terms_.find(term);
    // Negative indexes are accepted, so a result of FindLanguage can be passed on without a check.
    if (found == terms_.end() || languageIndex < 0 ||
        static_cast<std::size_t>(languageIndex) >= found->second.size()) {
        return std::nullopt;
    }
    const std::string& text = found->second[static_cast<std::size_t>(languageIndex)];
    // An empty cell is answered like an unknown term, which lets GetTranslation move on to the
    // fallback language.
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

std::vector<std::string> TermTable::TermKeys() const {
    std::vector<std::string> keys;
    keys.reserve(terms_.size());
    for (const auto& entry : terms_) {
        // The map iterates in key order, so the result is sorted without a separate step.
        keys.push_back(entry.first);
    }
    return keys;
}

}  // namespace engine
