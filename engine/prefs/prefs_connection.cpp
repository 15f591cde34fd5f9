/*
 * Produces SQLite connections for the preference store in two steps. Open picks flags and name for
 * the mode, sets the busy wait and applies the hardening before any statement runs; Configure then
 * prepares a writable connection, choosing the journal and proving that the write lock can be had.
 * Between the two the caller can inspect the file, as Open runs no SQL on it. Open closes its
 * handle on failure, while Configure leaves that to the caller.
 */
#include "engine/prefs/prefs_connection.hpp"

#include "engine/core/assert.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs_file_check.hpp"
#include "engine/prefs/sqlite_statement.hpp"

#include <sqlite3.h>

#include <array>

namespace engine {
namespace {

struct Setting {
    int option;
    int value;
    const char* name;
};

// Defensive mode blocks writable_schema, sqlite_dbpage writes and journal_mode=OFF; triggers
// and views in a file could abort or stall every statement; untrusted schema stops a file's
// views, triggers and defaults from calling functions that are not innocuous.
constexpr std::array<Setting, 4> kHardening{{
    {SQLITE_DBCONFIG_DEFENSIVE, 1, "defensive mode"},
    {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, "triggers off"},
    {SQLITE_DBCONFIG_ENABLE_VIEW, 0, "views off"},
    {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, "untrusted schema"},
}};

bool Harden(sqlite3* db, std::string& error) {
    for (const Setting& setting : kHardening) {
        // SQLite reports the resulting state here. The start value -1 matches no wanted value, so
        // a switch that is not reported back as set fails the open.
        int now = -1;
        if (sqlite3_db_config(db, setting.option, setting.value, &now) != SQLITE_OK || now != setting.value) {
            error = fmt::format("cannot set {}: {}", setting.name, sqlite3_errmsg(db));
            return false;
        }
    }
    return true;
}

// NOMUTEX leaves out SQLite's own locking per connection, so one connection must not be used from
// two threads at once; PrefsStore's mutex sees to that. Immutable needs the URI flag, or its query
// would be read as part of the file name.
int OpenFlags(PrefsConnection::Mode mode) {
    switch (mode) {
        case PrefsConnection::Mode::ReadWrite:
            return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        case PrefsConnection::Mode::ReadOnly:
            return SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
        case PrefsConnection::Mode::Immutable:
            return SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    }
    return 0;
}

std::string JournalMode(sqlite3* db) {
    SqliteStatement mode(db, "PRAGMA journal_mode = WAL");
    if (!mode.Valid() || mode.Step() != SQLITE_ROW) {
        return sqlite3_errmsg(db);
    }
    return mode.ColumnText(0);
}

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '.' ||
           c == '_' || c == '~' || c == '-';
}

}  // namespace

sqlite3* PrefsConnection::Open(const std::string& name, Mode mode, std::string& error) {
    SIRENLINE_ASSERT(mode != Mode::Immutable || (!name.empty() && name.front() == '/'),
                     "an immutable store is opened by its absolute path");
    const std::string target = mode == Mode::Immutable ? FileUri(name, "immutable=1") : name;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(target.c_str(), &db, OpenFlags(mode), nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still hands back a handle, which holds the message and must be
        // closed; the text is copied before that.
        error = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (!Harden(db, error)) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

bool PrefsConnection::Configure(sqlite3* db, bool file, bool writeSchema, std::string& error) {
    const std::string mode = JournalMode(db);
    if (file && mode != "wal") {
        LogWarn("prefs: journal mode is '{}', not wal", mode);
    }
    if (!Exec(db, "PRAGMA synchronous = NORMAL", error)) {
        return false;
    }
    // The write lock is taken even when nothing is to be written: a store another process keeps
    // locked past the wait is refused now, instead of failing every save of the session.
    const std::string script =
        writeSchema ? fmt::format("BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS {}; PRAGMA user_version = {}; COMMIT;",
                                  PrefsFileCheck::kTable, PrefsFileCheck::kUserVersion)
                    : std::string("BEGIN IMMEDIATE; COMMIT;");
    if (!Exec(db, script.c_str(), error)) {
        std::string ignored;
        // If BEGIN itself failed there is nothing to roll back; that second error goes to a
        // separate string, so the caller gets the first one.
        Exec(db, "ROLLBACK", ignored);
        return false;
    }
    return true;
}

bool PrefsConnection::Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        error = message != nullptr ? message : sqlite3_errstr(rc);
    }
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

std::string PrefsConnection::FileUri(std::string_view file, std::string_view query) {
    // An empty authority ("file://" then the absolute path) keeps a path starting "//" a path.
    std::string uri = "file://";
    for (const char c : file) {
        // Unsigned, so that UTF-8 bytes above 0x7F give exactly two hex digits. A path "/a b" is
        // written as "/a%20b".
        const auto byte = static_cast<unsigned char>(c);
        if (Unreserved(byte)) {
            uri += c;
        } else {
            uri += fmt::format("%{:02X}", byte);
        }
    }
    if (!query.empty()) {
        uri += '?';
        uri += query;
    }
    return uri;
}

}  // namespace engine
