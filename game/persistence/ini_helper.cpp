/*
 * Keeps an INI document as text plus a parsed index, and merges changes back into the text without
 * disturbing its other lines. Opening fills m_iniString, and Refresh builds m_Sections from it,
 * which answers the reads. Writes and deletes change m_Sections at once and mark the cache
 * modified; written pairs are also queued in m_Modified. PerformFlush then walks the old text line
 * by line, applies both and replaces the file if there is one. It runs on Close, or after each
 * change when auto flush is on. Public methods take m_Lock themselves or through the text overload
 * they call, while the private helpers expect it to be held.
 */
#include "game/persistence/ini_helper.hpp"

#include <algorithm>
#include <fstream>
#include <limits>
#include <system_error>

#include "engine/core/application.hpp"
#include "engine/core/file_text.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text_asset.hpp"
#include "game/persistence/ini_value.hpp"

namespace game {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The range '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return. Bytes
// of multi-byte UTF-8 characters fall outside it whether char is signed or not.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Calls `visit` with every line of `text`, ended by "\n", "\r\n" or "\r"; a line break at the
// very end does not start another line.
template <class F>
void ForEachLine(std::string_view text, F&& visit) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            visit(text.substr(start));
            return;
        }
        visit(text.substr(start, end - start));
        // Steps over "\r\n" as one break: in "a\r\nb" the break is found at 1 and the next line
        // starts at 3. Two breaks in a row give an empty line, which is visited too.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
}

// The section name of a trimmed header line "[name]", or nullopt.
std::optional<std::string_view> HeaderName(std::string_view line) {
    // "[]" is no header, because a section name needs at least one character.
    if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
        return line.substr(1, line.size() - 2);
    }
    return std::nullopt;
}

// The key and value of a trimmed "key=value" line with a non-empty key, or nullopt.
std::optional<std::pair<std::string_view, std::string_view>> Pair(std::string_view line) {
    // The first '=' splits the line, so "a=b=c" is key "a" with value "b=c". There is no comment
    // syntax: ";a=1" is a pair with the key ";a".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        return std::nullopt;
    }
    const std::string_view key = Trim(line.substr(0, equals));
    if (key.empty()) {
        return std::nullopt;
    }
    return std::make_pair(key, Trim(line.substr(equals + 1)));
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Why a pair could not be read back as written, or nullptr when it can.
const char* WriteProblem(std::string_view section, std::string_view key, std::string_view value) {
    // Each rule follows from the line format. A line break would split the entry in two, and the
    // key "a=b" with value "c" would be read back as key "a" with value "b=c".
    if (section.empty() || HasLineBreak(section)) {
        return "the section name is empty or holds a line break";
    }
    if (key.empty() || key != Trim(key) || key.find('=') != std::string_view::npos || HasLineBreak(key)) {
        return "the key is empty, has blanks around it, or holds '=' or a line break";
    }
    if (HasLineBreak(value)) {
        return "the value holds a line break";
    }
    return nullptr;
}

// The whole text replaces the file only once it is written, so a failed write keeps the old one.
bool ReplaceFile(const std::filesystem::path& path, const std::string& text) {
    // The temporary file sits next to the target, so the rename stays within one folder. The block
    // below closes the stream before the rename, which Windows can refuse for an open file.
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Pushes the buffered bytes out so that a write error shows in the stream state tested
        // next.
        out.flush();
        if (!out) {
            engine::LogError("IniHelper: cannot write {}", temporary.string());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        engine::LogError("IniHelper: cannot replace {}: {}", path.string(), ec.message());
        // This call overwrites ec, so the rename error has to be logged before it.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

// A plain file name: no folders, no "." or "..", no NUL.
bool IsPlainFileName(std::string_view name) {
    // The length 3 is given explicitly because the set contains a NUL, where a plain C string
    // would end.
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) ==
                                                                std::string_view::npos;
}

}  // namespace

bool IniHelper::Open(const std::filesystem::path& path) {
    const std::lock_guard lock(m_Lock);
    error = 0;
    // Opening does not flush: changes still pending from the previous document are discarded when
    // SetText rebuilds the index. Auto flush is switched off as well.
    m_FileName = path;
    m_AutoFlush = false;
    bool ok = true;
    std::string text;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        std::string reason;
        if (auto read = engine::ReadFileText(path, &reason)) {
            text = std::move(*read);
        } else {
            engine::LogError("IniHelper: cannot read {}: {}", path.string(), reason);
            ok = false;
        }
    } else if (!std::ofstream(path, std::ios::binary | std::ios::app)) {
        engine::LogError("IniHelper: cannot create {}", path.string());
        ok = false;
    }
    SetText(std::move(text));
    return ok;
}

void IniHelper::Open(const engine::TextAsset* asset) {
    const std::lock_guard lock(m_Lock);
    m_AutoFlush = false;
    m_FileName.reset();
    // A null asset leaves an empty document without a file and is reported through error, as this
    // overload returns nothing.
    if (asset == nullptr) {
        error = 1;
        SetText({});
        return;
    }
    error = 0;
    std::string text = asset->text;
    if (!IsPlainFileName(asset->name)) {
        engine::LogWarn("IniHelper: asset name '{}' is no plain file name; the document gets no file", asset->name);
    } else {
        const std::filesystem::path path = std::filesystem::path(engine::Application::PersistentDataPath()) / asset->name;
        // Set even when the file does not exist yet, so the first flush creates it. If it does
        // exist, its text takes the place of the asset's, and so earlier saved changes win over
        // the shipped defaults.
        m_FileName = path;
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) {
            std::string reason;
            if (auto read = engine::ReadFileText(path, &reason)) {
                text = std::move(*read);
            } else {
                engine::LogError("IniHelper: cannot read {} ({}); using the asset's text", path.string(), reason);
            }
        }
    }
    SetText(std::move(text));
}

void IniHelper::OpenFromString(std::string text) {
    const std::lock_guard lock(m_Lock);
    error = 0;
    // With no file name, a flush only updates m_iniString, which ToString returns.
    m_FileName.reset();
    m_AutoFlush = false;
    SetText(std::move(text));
}

void IniHelper::Close() {
    const std::lock_guard lock(m_Lock);
    // Must run before the file name is reset, since PerformFlush writes to m_FileName.
    PerformFlush();
    m_FileName.reset();
    m_iniString.clear();
}

std::string IniHelper::ToString() const {
    const std::lock_guard lock(m_Lock);
    // This is the text as of the last flush; pending writes and deletes are not in it yet,
    // although the ReadValue overloads already see them.
    return m_iniString;
}

std::optional<std::filesystem::path> IniHelper::FileName() const {
    const std::lock_guard lock(m_Lock);
    return m_FileName;
}

void IniHelper::SetAutoFlush(bool autoFlush) {
    const std::lock_guard lock(m_Lock);
    // Turning it on writes nothing by itself; changes already pending go out with the next change.
    // Set it after opening, because opening turns it off.
    m_AutoFlush = autoFlush;
}

void IniHelper::SetText(std::string text) {
    // The mark is not blank to Trim, so a header on the first line would not be recognised with it
    // in front. A flushed file is written without it.
    if (text.starts_with(kUtf8Bom)) {
        text.erase(0, kUtf8Bom.size());
    }
    m_iniString = std::move(text);
    Refresh();
}

void IniHelper::Refresh() {
    // The index is rebuilt from the text alone, so queued writes are forgotten. Pairs before the
    // first header belong to no section and are not indexed, though a flush keeps their lines.
    m_Sections.clear();
    m_Modified.clear();
    m_CacheModified = false;
    Entries* current = nullptr;
    ForEachLine(m_iniString, [&](std::string_view raw) {
        const std::string_view line = Trim(raw);
        if (const auto name = HeaderName(line)) {
            // A repeated header starts no section: its pairs are skipped until the next new one.
            const auto [it, added] = m_Sections.try_emplace(std::string(*name));
            current = added ? &it->second : nullptr;
        } else if (const auto pair = Pair(line); pair && current != nullptr) {
            // try_emplace keeps the first of duplicate keys: with "x=1" and then "x=2" in a
            // section, x reads as "1".
            current->try_emplace(std::string(pair->first), pair->second);
        }
    });
}

// Called with the lock held.
void IniHelper::PerformFlush() {
    // Merges the queued changes into the text. With "[A]", "x=1", an empty line, "[B]", "y=2" and
    // the writes A.x=5 and A.z=3, the line x=1 becomes x=5 in place. At "[B]" the leftover z=3 is
    // inserted below x=5, followed by an empty line, and then B is copied as it was.
    if (!m_CacheModified) {
        return;
    }
    m_CacheModified = false;
    std::string out;
    out.reserve(m_iniString.size() + 64);
    const auto appendLine = [&out](std::string_view line) {
        out.append(line);
        out += '\n';
    };
    // The pending pairs of a section go after its last line, followed by one empty line.
    const auto writePending = [&](PendingSection* pending) {
        if (pending == nullptr || pending->pairs.empty()) {
            return;
        }
        // Takes back the empty lines at the end of the section so that new pairs join its existing
        // ones. Only line breaks are removed, so a last line holding spaces stays.
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
            out.pop_back();
        }
        out += '\n';
        for (const auto& [key, value] : pending->pairs) {
            out.append(key).append("=").append(value) += '\n';
        }
        out += '\n';
        pending->pairs.clear();
    };
    PendingSection* pending = nullptr;
    const Entries* entries = nullptr;
    // Tells apart the two cases where entries is null: before the first header it is false and
    // pairs are kept, while under a deleted section's header it is true and they are left out.
    bool dropped = false;
    ForEachLine(m_iniString, [&](std::string_view raw) {
        const std::string_view line = Trim(raw);
        if (const auto name = HeaderName(line)) {
            // A new header ends the previous section, so that section's leftover pairs must be
            // written before this line is.
            writePending(pending);
            pending = FindPending(*name);
            // A section missing from the index was deleted, so its header is not copied. One that
            // was deleted and written again keeps its place, but loses the old pairs that were not
            // written again.
            const auto section = m_Sections.find(*name);
            entries = section != m_Sections.end() ? &section->second : nullptr;
            dropped = entries == nullptr;
            if (!dropped) {
                appendLine(raw);
            }
            return;
        }
        // Lines that are neither header nor pair, such as empty lines and notes without '=', are
        // copied unchanged.
        const auto pair = Pair(line);
        if (!pair) {
            appendLine(raw);
            return;
        }
        if (pending != nullptr) {
            const auto it = std::find_if(pending->pairs.begin(), pending->pairs.end(),
                                         [&](const auto& p) { return p.first == pair->first; });
            if (it != pending->pairs.end()) {
                out.append(it->first).append("=").append(it->second) += '\n';
                // Removed once written, so the pair is not added again at the end of the section.
                // A later duplicate of the key keeps its old line, and since the first one counts,
                // the new value is still the one read back.
                pending->pairs.erase(it);
                return;
            }
        }
        if (entries != nullptr) {
            // A key no longer in the index was deleted; this drops each line that holds it,
            // duplicates included.
            dropped = entries->find(pair->first) == entries->end();
        }
        if (!dropped) {
            appendLine(raw);
        }
    });
    // The last section has no following header to trigger this.
    writePending(pending);
    // What still has pairs now belongs to sections with no header in the text; they are added at
    // the end, each after an empty line.
    for (PendingSection& section : m_Modified) {
        if (section.pairs.empty()) {
            continue;
        }
        out.append("\n[").append(section.name).append("]\n");
        for (const auto& [key, value] : section.pairs) {
            out.append(key).append("=").append(value) += '\n';
        }
        section.pairs.clear();
    }
    m_Modified.clear();
    m_iniString = std::move(out);
    if (m_FileName) {
        ReplaceFile(*m_FileName, m_iniString);
    }
}

bool IniHelper::IsSectionExists(std::string_view SectionName) const {
    const std::lock_guard lock(m_Lock);
    return m_Sections.find(SectionName) != m_Sections.end();
}

bool IniHelper::IsKeyExists(std::string_view SectionName, std::string_view Key) const {
    const std::lock_guard lock(m_Lock);
    return FindLocked(SectionName, Key) != nullptr;
}

// The pointer leads into m_Sections, so the caller must hold the lock until it has copied or
// tested the value.
const std::string* IniHelper::FindLocked(std::string_view section, std::string_view key) const {
    const auto s = m_Sections.find(section);
    if (s == m_Sections.end()) {
        return nullptr;
    }
    const auto k = s->second.find(key);
    return k == s->second.end() ? nullptr : &k->second;
}

// The pointer is meant for use before m_Modified gains or loses elements. PerformFlush keeps one
// across lines, which works because it only changes the pairs inside until the walk is over.
IniHelper::PendingSection* IniHelper::FindPending(std::string_view section) {
    const auto it = std::find_if(m_Modified.begin(), m_Modified.end(),
                                 [section](const PendingSection& p) { return p.name == section; });
    return it == m_Modified.end() ? nullptr : &*it;
}

IniHelper::PendingSection& IniHelper::PendingFor(std::string_view section) {
    if (PendingSection* found = FindPending(section)) {
        return *found;
    }
    m_Modified.push_back(PendingSection{std::string(section), {}});
    return m_Modified.back();
}

void IniHelper::SectionDelete(std::string_view SectionName) {
    const std::lock_guard lock(m_Lock);
    const auto it = m_Sections.find(SectionName);
    if (it == m_Sections.end()) {
        return;
    }
    m_CacheModified = true;
    m_Sections.erase(it);
    // Queued writes must go too, or the next flush would put the deleted section's pairs back into
    // the text.
    std::erase_if(m_Modified, [SectionName](const PendingSection& p) { return p.name == SectionName; });
    if (m_AutoFlush) {
        PerformFlush();
    }
}

void IniHelper::KeyDelete(std::string_view SectionName, std::string_view Key) {
    const std::lock_guard lock(m_Lock);
    const auto section = m_Sections.find(SectionName);
    if (section == m_Sections.end()) {
        return;
    }
    const auto key = section->second.find(Key);
    if (key == section->second.end()) {
        return;
    }
    m_CacheModified = true;
    // The section stays in the index even when this was its last key, so its header survives the
    // flush.
    section->second.erase(key);
    if (PendingSection* pending = FindPending(SectionName)) {
        // Otherwise the flush would write the deleted key again from the queue.
        std::erase_if(pending->pairs, [Key](const auto& pair) { return pair.first == Key; });
    }
    if (m_AutoFlush) {
        PerformFlush();
    }
}

std::string IniHelper::ReadValue(std::string_view SectionName, std::string_view Key,
                                 std::string_view DefaultValue) const {
    const std::lock_guard lock(m_Lock);
    const std::string* value = FindLocked(SectionName, Key);
    // Returns a copy, since the stored string may change once the lock is released.
    return value != nullptr ? *value : std::string(DefaultValue);
}

// Without this overload a string literal as default would pick the bool one: pointer to bool is a
// standard conversion, which C++ ranks above the conversion to string_view. The null test is
// needed because a string_view must not be built from a null pointer.
std::string IniHelper::ReadValue(std::string_view SectionName, std::string_view Key, const char* DefaultValue) const {
    return ReadValue(SectionName, Key, std::string_view(DefaultValue != nullptr ? DefaultValue : ""));
}

bool IniHelper::ReadValue(std::string_view SectionName, std::string_view Key, bool DefaultValue) const {
    // The default goes in as text, so a missing key and a stored value share one path. The second
    // use of DefaultValue covers stored text that ToBool cannot convert.
    const std::string text = ReadValue(SectionName, Key, std::string_view(DefaultValue ? "True" : "False"));
    return IniValue::ToBool(text).value_or(DefaultValue);
}

int IniHelper::ReadValue(std::string_view SectionName, std::string_view Key, int DefaultValue) const {
    const std::string text = ReadValue(SectionName, Key, std::string_view(IniValue::FromInteger(DefaultValue)));
    // The limits passed are those of int, which is what the narrowing cast below relies on.
    const auto value =
        IniValue::ToInteger(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return value ? static_cast<int>(*value) : DefaultValue;
}

std::int64_t IniHelper::ReadValue(std::string_view SectionName, std::string_view Key,
                                  std::int64_t DefaultValue) const {
    const std::string text = ReadValue(SectionName, Key, std::string_view(IniValue::FromInteger(DefaultValue)));
    return IniValue::ToInteger(text, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max())
        .value_or(DefaultValue);
}

double IniHelper::ReadValue(std::string_view SectionName, std::string_view Key, double DefaultValue) const {
    const std::string text = ReadValue(SectionName, Key, std::string_view(IniValue::FromDouble(DefaultValue)));
    return IniValue::ToDouble(text).value_or(DefaultValue);
}

std::optional<std::vector<std::uint8_t>> IniHelper::ReadValue(
    std::string_view SectionName, std::string_view Key,
    const std::optional<std::vector<std::uint8_t>>& DefaultValue) const {
    std::string text;
    {
        // Only the lookup and the copy need the lock; the conversion runs after it is released. A
        // missing key and text that does not convert both give the default.
        const std::lock_guard lock(m_Lock);
        const std::string* value = FindLocked(SectionName, Key);
        if (value == nullptr) {
            return DefaultValue;
        }
        text = *value;
    }
    auto bytes = IniValue::ToBytes(text);
    return bytes ? std::move(bytes) : DefaultValue;
}

engine::DateTime IniHelper::ReadValue(std::string_view SectionName, std::string_view Key,
                                      const engine::DateTime& DefaultValue) const {
    const std::string text = ReadValue(SectionName, Key, std::string_view(IniValue::FromDateTime(DefaultValue)));
    return IniValue::ToDateTime(text).value_or(DefaultValue);
}

bool IniHelper::WriteValue(std::string_view SectionName, std::string_view Key, std::string_view Value) {
    // Checked before anything changes, so a refused write leaves the index, the queue and the file
    // as they were.
    if (const char* problem = WriteProblem(SectionName, Key, Value)) {
        engine::LogError("IniHelper: refused to write [{}] {}: {}", SectionName, Key, problem);
        return false;
    }
    const std::lock_guard lock(m_Lock);
    m_CacheModified = true;
    // Updating the index here makes the new value readable before any flush, and creates the
    // section if it is new.
    m_Sections[std::string(SectionName)].insert_or_assign(std::string(Key), std::string(Value));
    auto& pairs = PendingFor(SectionName).pairs;
    const auto it = std::find_if(pairs.begin(), pairs.end(), [Key](const auto& pair) { return pair.first == Key; });
    if (it != pairs.end()) {
        // Writing a key twice before a flush keeps one queued pair with the last value, at its
        // first position.
        it->second = Value;
    } else {
        pairs.emplace_back(std::string(Key), std::string(Value));
    }
    if (m_AutoFlush) {
        PerformFlush();
    }
    return true;
}

// As with ReadValue, this keeps string literals from being taken as bool.
bool IniHelper::WriteValue(std::string_view SectionName, std::string_view Key, const char* Value) {
    return WriteValue(SectionName, Key, std::string_view(Value != nullptr ? Value : ""));
}

bool IniHelper::WriteValue(std::string_view SectionName, std::string_view Key, bool Value) {
    return WriteValue(SectionName, Key, std::string_view(IniValue::FromBool(Value)));
}

bool IniHelper::WriteValue(std::string_view SectionName, std::string_view Key, int Value) {
    return WriteValue(SectionName, Key, std::string_view(IniValue::FromInteger(Value)));
}

bool IniHelper::WriteValue(std::string_view SectionName, std::string_view Key, std::int64_t Value) {
    return WriteValue(SectionName, Key, std::string_view(IniValue::FromInteger(Value)));
}

bool IniHelper::WriteValue(std::string_view SectionName, std::string_view Key, double Value) {
    return WriteValue(SectionName, Key, std::string_view(IniValue::FromDouble(Value)));
}

bool IniHelper::WriteValue(std::string_view SectionName, std::string_view Key,
                           const std::optional<std::vector<std::uint8_t>>& Value) {
    // An absent array is stored as an empty value, so the key itself still exists afterwards. The
    // temporary string behind the view lives until the call has returned.
    return WriteValue(SectionName, Key, std::string_view(Value ? IniValue::FromBytes(*Value) : std::string()));
}

bool IniHelper::WriteValue(std::string_view SectionName, std::string_view Key, const engine::DateTime& Value) {
    return WriteValue(SectionName, Key, std::string_view(IniValue::FromDateTime(Value)));
}

}  // namespace game
