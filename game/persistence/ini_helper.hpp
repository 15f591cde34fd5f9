#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/text/date_time.hpp"

namespace engine {
struct TextAsset;
}  // namespace engine

namespace game {

/// One INI document (sections in square brackets, key=value lines) held as text and optionally
/// backed by a file, with typed reads and writes.
///
/// Parsing keeps every section and key as first seen: a repeated section header is kept in
/// the text but its pairs are not readable, and the first of repeated keys wins. Changes go into
/// the parsed cache at once and into the text on a merge (Close, or every change with auto
/// flush), which rewrites the previous text line by line: changed pairs in place, new pairs at
/// the end of their section, new sections at the end, deleted pairs and section headers left
/// out; comments, blank lines and the order of untouched lines survive. Names compare exactly.
/// Lines are trimmed of surrounding blanks before they are read: a header is "[name]" with a
/// non-empty name, a pair has a "=" after a non-empty key, every other line is a comment.
/// Texts are UTF-8; merged text ends lines with "\n". Every operation locks the document, so
/// one document may be shared between threads.
class IniHelper {
public:
    /// 1 after Open was given no asset; 0 after an Open that had something to read.
    int error = 0;

    /// Opens the file at `path`, creating it empty when missing; false (logged, empty document,
    /// the path kept) when it cannot be read or created.
    bool Open(const std::filesystem::path& path);
    /// Opens the asset's copy in the data folder (Application::PersistentDataPath() / name)
    /// when that file exists, else the asset's own text, backed by that file. No asset: `error`
    /// = 1, no file and an empty document. A name that is not a plain file name gets no file.
    void Open(const engine::TextAsset* asset);
    /// Opens `text` with no backing file.
    void OpenFromString(std::string text);
    /// Merges the changes (writing the file, if any), then forgets the file name and the text.
    void Close();

    /// The document's current text (changes appear after a merge).
    [[nodiscard]] std::string ToString() const;
    /// The current text, as ToString.
    [[nodiscard]] std::string iniString() const { return ToString(); }
    /// The backing file; nullopt for a document opened from text or after Close.
    [[nodiscard]] std::optional<std::filesystem::path> FileName() const;
    /// Writes through after every change when on; every Open turns it off.
    void SetAutoFlush(bool autoFlush);

    /// True when the section is readable.
    [[nodiscard]] bool IsSectionExists(std::string_view SectionName) const;
    /// True when the section holds the key.
    [[nodiscard]] bool IsKeyExists(std::string_view SectionName, std::string_view Key) const;
    /// Removes the section and its pending changes; its header and pairs leave the text on the
    /// next merge (comments and blank lines inside it stay).
    void SectionDelete(std::string_view SectionName);
    /// Removes the key from the section and from the section's pending changes.
    void KeyDelete(std::string_view SectionName, std::string_view Key);

    /// The stored text, or DefaultValue when the section or key is missing.
    [[nodiscard]] std::string ReadValue(std::string_view SectionName, std::string_view Key,
                                        std::string_view DefaultValue) const;
    /// The text form, so a literal default does not pick the bool overload.
    [[nodiscard]] std::string ReadValue(std::string_view SectionName, std::string_view Key,
                                        const char* DefaultValue) const;
    /// A stored integer text: non-zero is true; a text that is no integer (such as "True") gives
    /// DefaultValue.
    [[nodiscard]] bool ReadValue(std::string_view SectionName, std::string_view Key, bool DefaultValue) const;
    /// A stored number in any number style that is a whole 32-bit value, else DefaultValue.
    [[nodiscard]] int ReadValue(std::string_view SectionName, std::string_view Key, int DefaultValue) const;
    /// A stored number in any number style that is a whole 64-bit value, else DefaultValue.
    [[nodiscard]] std::int64_t ReadValue(std::string_view SectionName, std::string_view Key,
                                         std::int64_t DefaultValue) const;
    /// A stored number in any number style, else DefaultValue.
    [[nodiscard]] double ReadValue(std::string_view SectionName, std::string_view Key, double DefaultValue) const;
    /// Stored hexadecimal pairs as bytes; a missing key gives DefaultValue (nullopt: no array),
    /// a pair that is not hexadecimal gives DefaultValue.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> ReadValue(
        std::string_view SectionName, std::string_view Key,
        const std::optional<std::vector<std::uint8_t>>& DefaultValue) const;
    /// A stored date-time (no zone: local time), else DefaultValue.
    [[nodiscard]] engine::DateTime ReadValue(std::string_view SectionName, std::string_view Key,
                                             const engine::DateTime& DefaultValue) const;

    /// Stores the text, creating the section when needed. Refused (false, logged, nothing
    /// changed) when the text could not be read back the same: an empty section name, a key that
    /// is empty, holds "=" or has blanks around it, or any of the three holding a line break.
    bool WriteValue(std::string_view SectionName, std::string_view Key, std::string_view Value);
    /// The text form, so a literal does not pick the bool overload.
    bool WriteValue(std::string_view SectionName, std::string_view Key, const char* Value);
    /// Stores "1" or "0".
    bool WriteValue(std::string_view SectionName, std::string_view Key, bool Value);
    /// Stores the decimal text.
    bool WriteValue(std::string_view SectionName, std::string_view Key, int Value);
    /// Stores the decimal text.
    bool WriteValue(std::string_view SectionName, std::string_view Key, std::int64_t Value);
    /// Stores the shortest text that reads back as the same value.
    bool WriteValue(std::string_view SectionName, std::string_view Key, double Value);
    /// Stores two lower-case hexadecimal digits per byte; no array stores the empty text.
    bool WriteValue(std::string_view SectionName, std::string_view Key,
                    const std::optional<std::vector<std::uint8_t>>& Value);
    /// Stores "MM/dd/yyyy HH:mm:ss" (seconds precision).
    bool WriteValue(std::string_view SectionName, std::string_view Key, const engine::DateTime& Value);

private:
    using Entries = std::map<std::string, std::string, std::less<>>;
    // Changes of one section in the order they were made.
    struct PendingSection {
        std::string name;
        std::vector<std::pair<std::string, std::string>> pairs;
    };

    void Refresh();
    void PerformFlush();
    void SetText(std::string text);
    [[nodiscard]] const std::string* FindLocked(std::string_view section, std::string_view key) const;
    PendingSection& PendingFor(std::string_view section);
    [[nodiscard]] PendingSection* FindPending(std::string_view section);

    mutable std::mutex m_Lock;
    std::optional<std::filesystem::path> m_FileName;
    std::string m_iniString;
    bool m_AutoFlush = false;
    std::map<std::string, Entries, std::less<>> m_Sections;
    std::vector<PendingSection> m_Modified;
    bool m_CacheModified = false;
};

}  // namespace game
