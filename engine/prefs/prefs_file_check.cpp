/*
 * Judges an open SQLite connection and renames a bad database out of the way. Inspect runs the
 * integrity check, reads the version and object count, then compares the `entries` columns with
 * kColumns, stopping at the first step that settles the verdict. Errors pass through FromError,
 * which separates proven damage from a failed read. MoveAside works on file names alone and takes
 * its stamp from the caller, for which NowStamp gives the local time.
 */
#include "engine/prefs/prefs_file_check.hpp"

#include "engine/prefs/sqlite_statement.hpp"

#include <fmt/format.h>
#include <sqlite3.h>
#include <strings.h>

#include <array>
#include <cassert>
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

// Compares `entries` with the expected columns; false only when the schema could not be read.
// `mismatch` stays empty when the table matches and says what differs otherwise.
bool ReadSchema(sqlite3* db, std::string& mismatch, Result& failure) {
    SqliteStatement columns(db,
                            "SELECT name, type, \"notnull\", pk FROM pragma_table_info('entries') "
                            "ORDER BY cid");
    if (!columns.Valid()) {
        failure = FromError(db, "schema");
        return false;
    }
    std::size_t count = 0;
    for (int rc = columns.Step(); rc != SQLITE_DONE; rc = columns.Step()) {
        if (rc != SQLITE_ROW) {
            failure = FromError(db, "schema");
            return false;
        }
        // Only the first difference is kept, but counting goes on so that the loop still reaches
        // SQLITE_DONE or an error.
        if (count < kColumns.size() && mismatch.empty()) {
            const Column& want = kColumns[count];
            // SQLite keeps type names as written, hence the caseless comparison. `pk` is the
            // position within the primary key, counted from 1, and 0 for other columns.
            const bool same = columns.ColumnText(0) == want.name &&
                              strcasecmp(columns.ColumnText(1).c_str(), want.type) == 0 &&
                              columns.ColumnInt64(2) == 1 && (columns.ColumnInt64(3) != 0) == want.primaryKey;
            if (!same) {
                mismatch = fmt::format("column {} of entries differs", count);
            }
        }
        ++count;
    }
    if (count == 0) {
        mismatch = "no entries table";
    } else if (count != kColumns.size() && mismatch.empty()) {
        mismatch = fmt::format("entries has {} columns", count);
    }
    return true;
}

}  // namespace

Result PrefsFileCheck::Inspect(sqlite3* db) {
    assert(db != nullptr);
    Result failure;
    std::int64_t version = 0;
    std::int64_t objects = 0;
    // The order matters: integrity is established before any content is believed, and `||` stops
    // at the first failure, whose result is returned.
    if (!QuickCheck(db, failure) || !ReadInteger(db, "PRAGMA user_version", version, failure) ||
        !ReadInteger(db, "SELECT count(*) FROM sqlite_master", objects, failure)) {
        return failure;
    }
    if (version != 0 && version != kUserVersion) {
        return Make(Verdict::Damaged, fmt::format("unknown user_version {}", version));
    }
    // Version 0 is also SQLite's default, so only a file without any schema object counts as
    // fresh. With objects present, the columns decide.
    if (version == 0 && objects == 0) {
        return Make(Verdict::Fresh, "empty database");
    }
    std::string mismatch;
    if (!ReadSchema(db, mismatch, failure)) {
        return failure;
    }
    if (!mismatch.empty()) {
        return Make(Verdict::Damaged, mismatch);
    }
    Result good = Make(Verdict::Good, "store");
    // A matching table still at version 0 is usable; the caller only has to write the version.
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
