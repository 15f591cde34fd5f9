#include "engine/prefs/prefs_file_check.hpp"

#include "engine/core/assert.hpp"
#include "engine/prefs/sqlite_statement.hpp"

#include <fmt/format.h>
#include <sqlite3.h>
#include <strings.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>
#include <system_error>

namespace engine {
namespace {

using Result = PrefsFileCheck::Result;
using Verdict = PrefsFileCheck::Verdict;

struct Column {
    const char* name;
    const char* type;
    bool primaryKey;
};

// Columns of `entries` in declaration order; all of them are NOT NULL.
constexpr std::array<Column, 3> kColumns{{
    {"key", "TEXT", true},
    {"kind", "INTEGER", false},
    {"value", "", false},
}};

// Suffixes SQLite adds to a database's name for its side files; "" is the database itself.
constexpr std::array<const char*, 4> kCompanions{"", "-wal", "-shm", "-journal"};

// Bounds the search for a free moved-aside name; far more than damages within one second.
constexpr int kMaxNameAttempts = 1000;

Result Make(Verdict verdict, std::string detail) {
    Result r;
    r.verdict = verdict;
    r.detail = std::move(detail);
    return r;
}

// Only "not a database" and "corrupt" prove the file bad; busy or I/O errors say nothing about it.
Result FromError(sqlite3* db, std::string_view step) {
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX is 779, and 779 &
    // 0xff is 11, SQLITE_CORRUPT.
    const int primary = sqlite3_extended_errcode(db) & 0xff;
    const bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    return Make(damaged ? Verdict::Damaged : Verdict::Unreadable,
                fmt::format("{}: {}", step, sqlite3_errmsg(db)));
}

bool QuickCheck(sqlite3* db, Result& failure) {
    SqliteStatement check(db, "PRAGMA quick_check");
    if (!check.Valid()) {
        failure = FromError(db, "integrity check");
        return false;
    }
    const int rc = check.Step();
    if (rc != SQLITE_ROW) {
        failure = FromError(db, "integrity check");
        return false;
    }
    // A sound database yields the single row "ok"; otherwise each row describes a problem, and the
    // first is enough for the verdict.
    const std::string first = check.ColumnText(0);
    if (first != "ok") {
        failure = Make(Verdict::Damaged, fmt::format("integrity check: {}", first));
        return false;
    }
    return true;
}

// Reads the first column of the first row. The SQL text doubles as the step name in the failure
// detail.
bool ReadInteger(sqlite3* db, std::string_view sql, std::int64_t& out, Result& failure) {
    SqliteStatement query(db, sql);
    if (!query.Valid() || query.Step() != SQLITE_ROW) {
        failure = FromError(db, sql);
        return false;
    }
    out = query.ColumnInt64(0);
    return true;
}

// Longest schema name quoted in a verdict, in bytes; names come from the file.
constexpr std::size_t kShownNameBytes = 64;

std::string Shown(std::string_view name) {
    return name.size() <= kShownNameBytes ? std::string(name) : fmt::format("{}...", name.substr(0, kShownNameBytes));
}

bool SameName(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

// True for the objects this format may hold: `entries`, the indexes SQLite makes for its
// constraints, and the statistics tables ANALYZE writes (data only, nothing that runs).
bool OwnObject(const std::string& type, const std::string& name, const std::string& table) {
    if (type == "table") {
        return SameName(name, "entries") || SameName(name, "sqlite_stat1") || SameName(name, "sqlite_stat4");
    }
    constexpr std::string_view kAutoindex = "sqlite_autoindex_entries_";
    return type == "index" && SameName(table, "entries") && name.size() > kAutoindex.size() &&
           strncasecmp(name.c_str(), kAutoindex.data(), kAutoindex.size()) == 0;
}

// Counts the schema objects and names the first one this format did not make in `foreign`;
// false only when the schema could not be read.
bool ReadObjects(sqlite3* db, std::int64_t& count, std::string& foreign, Result& failure) {
    SqliteStatement objects(db, "SELECT type, name, tbl_name FROM sqlite_master");
    if (!objects.Valid()) {
        failure = FromError(db, "schema");
        return false;
    }
    for (int rc = objects.Step(); rc != SQLITE_DONE; rc = objects.Step()) {
        if (rc != SQLITE_ROW) {
            failure = FromError(db, "schema");
            return false;
        }
        ++count;
        const std::string type = objects.ColumnText(0);
        const std::string name = objects.ColumnText(1);
        if (foreign.empty() && !OwnObject(type, name, objects.ColumnText(2))) {
            foreign = fmt::format("foreign {} '{}' in the schema", Shown(type), Shown(name));
        }
    }
    return true;
}

// Compares the columns of `entries` with this format's; false only when they could not be read.
// `mismatch` stays empty when each column of ours is there as declared and every other column
// can be left out of an insert (nullable or with a default, outside the primary key).
bool ReadColumns(sqlite3* db, std::string& mismatch, Result& failure) {
    SqliteStatement columns(db,
                            "SELECT name, type, \"notnull\", dflt_value IS NOT NULL, pk "
                            "FROM pragma_table_info('entries')");
    if (!columns.Valid()) {
        failure = FromError(db, "schema");
        return false;
    }
    std::array<bool, kColumns.size()> seen{};
    std::size_t count = 0;
    for (int rc = columns.Step(); rc != SQLITE_DONE; rc = columns.Step()) {
        if (rc != SQLITE_ROW) {
            failure = FromError(db, "schema");
            return false;
        }
        ++count;
        const std::string name = columns.ColumnText(0);
        const bool notNull = columns.ColumnInt64(2) != 0;
        const bool primaryKey = columns.ColumnInt64(4) != 0;
        const auto* ours = std::find_if(kColumns.begin(), kColumns.end(),
                                        [&](const Column& c) { return SameName(name, c.name); });
        std::string problem;
        if (ours == kColumns.end()) {
            const bool optional = !notNull || columns.ColumnInt64(3) != 0;
            if (!optional || primaryKey) {
                problem = fmt::format("extra column {} of entries must be given on every insert", Shown(name));
            }
        } else {
            seen[static_cast<std::size_t>(ours - kColumns.begin())] = true;
            if (strcasecmp(columns.ColumnText(1).c_str(), ours->type) != 0 || !notNull ||
                primaryKey != ours->primaryKey) {
                problem = fmt::format("column {} of entries differs", ours->name);
            }
        }
        if (mismatch.empty()) {
            mismatch = std::move(problem);
        }
    }
    if (count == 0) {
        mismatch = "no entries table";
    }
    for (std::size_t i = 0; i < kColumns.size() && mismatch.empty(); ++i) {
        if (!seen[i]) {
            mismatch = fmt::format("entries has no column {}", kColumns[i].name);
        }
    }
    return true;
}

}  // namespace

Result PrefsFileCheck::Inspect(sqlite3* db) {
    SIRENLINE_ASSERT(db != nullptr, "Inspect needs an open database");
    Result failure;
    std::int64_t version = 0;
    // The version comes from the file header alone, so it is read even when this SQLite could not
    // parse a later format's schema.
    if (!ReadInteger(db, "PRAGMA user_version", version, failure)) {
        return failure;
    }
    if (version > kUserVersion) {
        return Make(Verdict::Newer, fmt::format("user_version {} is newer than this game's {}", version, kUserVersion));
    }
    if (version < 0) {
        return Make(Verdict::Damaged, fmt::format("unknown user_version {}", version));
    }
    std::int64_t objects = 0;
    std::string foreign;
    if (!QuickCheck(db, failure) || !ReadObjects(db, objects, foreign, failure)) {
        return failure;
    }
    if (version == 0 && objects == 0) {
        return Make(Verdict::Fresh, "empty database");
    }
    if (!foreign.empty()) {
        return Make(Verdict::Damaged, foreign);
    }
    std::string mismatch;
    if (!ReadColumns(db, mismatch, failure)) {
        return failure;
    }
    if (!mismatch.empty()) {
        return Make(Verdict::Damaged, mismatch);
    }
    Result good = Make(Verdict::Good, "store");
    good.needsVersion = version == 0;
    return good;
}

std::filesystem::path PrefsFileCheck::MoveAside(const std::filesystem::path& file, std::string_view stamp,
                                                std::string& error) {
    namespace fs = std::filesystem;
    const std::string name = file.filename().string();
    for (int n = 0; n < kMaxNameAttempts; ++n) {
        const std::string base = n == 0 ? fmt::format("{}.damaged-{}", name, stamp)
                                        : fmt::format("{}.damaged-{}-{}", name, stamp, n);
        fs::path target = file.parent_path() / base;
        bool taken = false;
        // All four names must be free before anything is renamed, so that no earlier moved-aside
        // file is overwritten. symlink_status also counts a dangling link as taken.
        for (const char* suffix : kCompanions) {
            std::error_code ec;
            taken = taken || fs::exists(fs::symlink_status(target.string() + suffix, ec));
        }
        if (taken) {
            continue;
        }
        for (const char* suffix : kCompanions) {
            const fs::path source = file.string() + suffix;
            std::error_code ec;
            // Side files may be missing and are skipped. The database itself is not, so its
            // absence is reported as a rename error.
            if (*suffix != '\0' && !fs::exists(fs::symlink_status(source, ec))) {
                continue;
            }
            // The suffix goes last because SQLite finds side files by database name plus suffix;
            // the moved set still belongs together.
            fs::rename(source, target.string() + suffix, ec);
            if (ec) {
                error = fmt::format("cannot rename {}: {}", source.string(), ec.message());
                return {};
            }
        }
        return target;
    }
    error = fmt::format("no free name for {} after {} attempts", name, kMaxNameAttempts);
    return {};
}

std::string PrefsFileCheck::NowStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> text{};
    // The text has 15 characters, well within the buffer. Its one-second resolution is why
    // MoveAside may need a numbered name.
    const std::size_t size = std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%S", &local);
    return std::string(text.data(), size);
}

}  // namespace engine
