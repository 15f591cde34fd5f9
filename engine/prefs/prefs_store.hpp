#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

class SqliteStatement;

/// Key-value preference store in one SQLite file (`prefs.sqlite`); every set is committed at once.
/// Keys are arbitrary UTF-8 byte strings, compared and sorted bytewise. Thread-safe.
class PrefsStore {
public:
    /// Kind of an entry; the numbers are the `kind` column in the file and never change.
    enum class Kind : int { Int = 0, Float = 1, Text = 2 };

    /// Value of an entry; the alternative index equals the entry's `Kind`.
    using Value = std::variant<std::int32_t, float, std::string>;

    /// One stored entry as listed by `Entries`.
    struct Entry {
        std::string key;
        Kind kind = Kind::Int;
        Value value;
    };

    /// File name of the store inside the data folder.
    static constexpr const char* kFileName = "prefs.sqlite";

    /// How `TryOpen` may treat the file.
    enum class Access {
        ReadWrite,  ///< creates a missing file; moves a damaged one aside and starts a fresh store
        ReadOnly,   ///< creates, moves and writes nothing; a damaged file is reported, not moved
    };

    /// Why `TryOpen` gave no store.
    enum class Failure {
        None,          ///< the store is open
        BadLocation,   ///< the name, or its folder, cannot hold a store
        Unavailable,   ///< locked past the busy wait, unreadable, read-only, missing or an I/O error; left alone
        NewerVersion,  ///< written by a later version of the game, which still needs it; left alone
        Damaged,       ///< not a usable store; only read-only opens report it, read-write ones move it aside
    };

    /// Outcome of `TryOpen`.
    struct Opening {
        std::unique_ptr<PrefsStore> store;  ///< null exactly when `failure` is not None
        Failure failure = Failure::None;
        std::string detail;                 ///< why it failed or what was moved aside, for messages
        std::filesystem::path movedAside;   ///< where a damaged file went; empty when nothing moved
    };

    /// Opens the store at `file` (made absolute). Read-write: folders and file are created when
    /// missing, and a damaged file is renamed to `<name>.damaged-<yyyyMMddTHHmmss>[-n]` with its
    /// -wal/-shm/-journal files before a fresh store starts (warning logged). A file that is
    /// locked, unreadable or from a newer version is never moved nor replaced (error logged).
    static Opening TryOpen(const std::filesystem::path& file, Access access = Access::ReadWrite);
    /// The store of a read-write `TryOpen`; nullptr (logged) when there is none.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file);
    /// Opens a private store that lives in memory only; for tests and as the fallback store.
    static std::unique_ptr<PrefsStore> OpenInMemory();
    /// `$XDG_DATA_HOME/sirenline/` when that is an absolute path, else `$HOME/.local/share/sirenline/`.
    static std::filesystem::path DefaultFolder();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// Stores an integer under `key`, replacing any entry; false (logged) when the write failed.
    bool SetInt(std::string_view key, std::int32_t value);
    /// Stores a float exactly (bit for bit, infinities included); false for NaN or a failed write.
    bool SetFloat(std::string_view key, float value);
    /// Stores UTF-8 text (embedded NULs kept); false (logged) when the write failed.
    bool SetString(std::string_view key, std::string_view utf8);

    /// Integer under `key`; `defaultValue` when missing, of another kind or outside int32 range.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    /// Float under `key`; `defaultValue` when missing or of another kind.
    float GetFloat(std::string_view key, float defaultValue = 0.0F) const;
    /// Text under `key`; `defaultValue` when missing or of another kind.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    /// True when any entry, of any kind, is stored under `key`.
    bool HasKey(std::string_view key) const;
    /// Removes the entry under `key`, if any.
    void DeleteKey(std::string_view key);
    /// Removes every entry; false (logged, nothing removed) when the write failed.
    bool DeleteAll();
    /// Kept for callers that save explicitly; every set is committed already, so it does nothing.
    void Save();
    /// Every readable entry sorted bytewise by key; unreadable rows (foreign kinds) are left out.
    std::vector<Entry> Entries() const;
    /// File of the store; empty for an in-memory store.
    const std::filesystem::path& Path() const;

private:
    PrefsStore(sqlite3* db, std::filesystem::path file);
    static Opening OpenForWriting(const std::filesystem::path& file);
    static Opening OpenForReading(const std::filesystem::path& file);
    static std::unique_ptr<PrefsStore> Finish(sqlite3* db, std::filesystem::path file);
    bool PrepareStatements();
    bool Write(std::string_view key, Kind kind, const Value& value);
    bool ReadRaw(std::string_view key, Kind kind, Value& out) const;

    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    std::unique_ptr<SqliteStatement> setStatement_;
    std::unique_ptr<SqliteStatement> getStatement_;
    std::unique_ptr<SqliteStatement> hasStatement_;
    std::unique_ptr<SqliteStatement> deleteStatement_;
    std::unique_ptr<SqliteStatement> deleteAllStatement_;
    std::unique_ptr<SqliteStatement> listStatement_;
    mutable std::mutex mutex_;
};

}  // namespace engine
