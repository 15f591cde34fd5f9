#pragma once

#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;

namespace engine {

/// Decides whether an opened preference file can be used, and moves unusable ones aside.
class PrefsFileCheck {
public:
    /// What an opened file holds.
    enum class Verdict {
        Fresh,       ///< empty database: the schema still has to be written
        Good,        ///< a store of this format; `needsVersion` tells whether user_version is still 0
        Newer,       ///< a store of a later format version: leave it alone for the game that wrote it
        Damaged,     ///< not SQLite, corrupt, foreign schema objects or columns: move it aside
        Unreadable,  ///< could not be read for another reason (busy, I/O): leave it alone
    };

    /// Outcome of `Inspect`.
    struct Result {
        Verdict verdict = Verdict::Unreadable;
        bool needsVersion = false;
        std::string detail;
    };

    /// The one table of the file, after `CREATE TABLE `, exactly as other tools expect it.
    static constexpr const char* kTable =
        "entries(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL) "
        "WITHOUT ROWID";
    /// `PRAGMA user_version` of the format.
    static constexpr int kUserVersion = 1;

    /// Reads (never writes) the database behind `db`: user_version first (so a later format is
    /// never judged by this one's rules), then integrity, then the schema. The schema may hold only
    /// `entries` (its autoindexes and SQLite's own statistics tables); `entries` must have this
    /// format's columns and may have more, each nullable or with a default.
    static Result Inspect(sqlite3* db);

    /// Renames `file` and its -wal, -shm and -journal companions to the first free
    /// `<name>.damaged-<stamp>[-n]` (companions keep their suffix after it). Returns the new
    /// path of `file`, or an empty path with `error` set.
    static std::filesystem::path MoveAside(const std::filesystem::path& file, std::string_view stamp,
                                           std::string& error);

    /// Local time now as `yyyyMMddTHHmmss`, the stamp of moved-aside files.
    static std::string NowStamp();
};

}  // namespace engine
