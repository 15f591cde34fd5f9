/*
 * Keeps typed preferences in one SQLite table, each row holding a key, a kind number and a value.
 * Opening a file runs connection, file check, set-up and Finish, in that order; a damaged file is
 * moved aside and replaced when writing, and only refused when reading. Later reads, writes and
 * deletes lock the store's mutex, since the statements made in PrepareStatements are shared by all
 * callers, and then run one of them. Getters fall back to the caller's default when a row is
 * missing, of another kind or not decodable.
 */
#include "engine/prefs/prefs_store.hpp"

#include "engine/core/assert.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs_connection.hpp"
#include "engine/prefs/prefs_file_check.hpp"
#include "engine/prefs/sqlite_statement.hpp"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Verdict = PrefsFileCheck::Verdict;
using Failure = PrefsStore::Failure;
using Mode = PrefsConnection::Mode;

// Longest key prefix quoted in log lines, in bytes.
constexpr std::size_t kLoggedKeyBytes = 64;

std::string Describe(const fs::path& file) {
    return file.empty() ? "memory" : file.string();
}

// Cuts long keys and gives their full size: a key of 80 bytes shows its first 64 and then "(80
// bytes)".
std::string Quoted(std::string_view key) {
    if (key.size() <= kLoggedKeyBytes) {
        return fmt::format("'{}'", key);
    }
    return fmt::format("'{}...' ({} bytes)", key.substr(0, kLoggedKeyBytes), key.size());
}

void CloseQuietly(sqlite3* db) {
    sqlite3_close_v2(db);
}

Failure FailureOf(Verdict verdict) {
    switch (verdict) {
        case Verdict::Newer:
            return Failure::NewerVersion;
        case Verdict::Damaged:
            return Failure::Damaged;
        default:
            return Failure::Unavailable;
    }
}

PrefsStore::Opening Refused(Failure failure, std::string detail) {
    PrefsStore::Opening opening;
    opening.failure = failure;
    opening.detail = std::move(detail);
    return opening;
}

// The file check, except that a file SQLite could open for reading only is unusable: it falls
// back to that when the file cannot be written, and every save would then fail.
PrefsFileCheck::Result JudgeWritable(sqlite3* db) {
    if (sqlite3_db_readonly(db, "main") != 1) {
        return PrefsFileCheck::Inspect(db);
    }
    PrefsFileCheck::Result readOnly;
    readOnly.verdict = Verdict::Unreadable;
    readOnly.detail = "the file cannot be written";
    return readOnly;
}

// Readies a connection whose file passed the check; closes it and sets `error` on failure.
bool SetUpForWriting(sqlite3* db, const PrefsFileCheck::Result& check, std::string& error) {
    // Undoes the setting OpenForWriting made before the check: from here on the last close may
    // checkpoint the WAL and remove it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // A store with a good table but user_version 0 goes this way too: CREATE TABLE IF NOT EXISTS
    // leaves its table alone and only the version is written.
    const bool writeSchema = check.verdict == Verdict::Fresh || check.needsVersion;
    if (!PrefsConnection::Configure(db, true, writeSchema, error)) {
        CloseQuietly(db);
        return false;
    }
    return true;
}

bool Exists(const fs::path& file) {
    std::error_code ec;
    // The link itself is looked at, not its target, so a dangling link counts as existing.
    return fs::exists(fs::symlink_status(file, ec));
}

bool DecodeInt(const SqliteStatement& row, int column, std::int32_t& out) {
    if (row.ColumnType(column) != SQLITE_INTEGER) {
        return false;
    }
    const std::int64_t wide = row.ColumnInt64(column);
    // Checked before narrowing, so a row holding 3000000000 reads as missing instead of wrapping
    // to a negative number.
    if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    out = static_cast<std::int32_t>(wide);
    return true;
}

bool DecodeFloat(const SqliteStatement& row, int column, float& out) {
    const int type = row.ColumnType(column);
    // Whole numbers stored as INTEGER are taken as well: 3 reads as 3.0F. Infinity passes the
    // range test below because it is not finite, while 1e300 is refused.
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) {
        return false;
    }
    const double wide = row.ColumnDouble(column);
    // Finite doubles beyond float range have no float value (the conversion is undefined).
    if (std::isnan(wide) || (std::isfinite(wide) && std::fabs(wide) > std::numeric_limits<float>::max())) {
        return false;
    }
    out = static_cast<float>(wide);
    return true;
}

// Decodes the value in `column` as `kind`; false when the row holds something else.
bool Decode(const SqliteStatement& row, int column, PrefsStore::Kind kind, PrefsStore::Value& out) {
    switch (kind) {
        case PrefsStore::Kind::Int: {
            std::int32_t v = 0;
            if (!DecodeInt(row, column, v)) {
                return false;
            }
            out = v;
            return true;
        }
        case PrefsStore::Kind::Float: {
            float v = 0.0F;
            if (!DecodeFloat(row, column, v)) {
                return false;
            }
            out = v;
            return true;
        }
        case PrefsStore::Kind::Text:
            if (row.ColumnType(column) != SQLITE_TEXT) {
                return false;
            }
            out = row.ColumnText(column);
            return true;
    }
    return false;
}

bool KnownKind(std::int64_t kind) {
    // Must hold before a number from the file is cast to Kind. The test relies on Int and Text
    // being the lowest and highest kinds, so a kind added outside that range has to widen it.
    return kind >= static_cast<int>(PrefsStore::Kind::Int) &&
           kind <= static_cast<int>(PrefsStore::Kind::Text);
}

// Tries $HOME, then the account database, then the working folder; the first two count only when
// they give an absolute path.
fs::path HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home == '/') {
        return home;
    }
    // No usable $HOME (services, stripped environments): the account database still knows it.
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may give -1 when there is no fixed limit; 16384 bytes are used then. getpwuid_r puts
    // the strings of the entry into this buffer, so pw_dir has to be copied into the returned path
    // before the buffer goes.
    std::string buffer(bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 16384U, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && *found->pw_dir == '/') {
        return found->pw_dir;
    }
    std::error_code ec;
    fs::path working = fs::current_path(ec);
    LogWarn("prefs: no home folder known; using the working folder {}", working.string());
    return working;
}

}  // namespace

PrefsStore::PrefsStore(sqlite3* connection, fs::path file) : db_(connection), path_(std::move(file)) {}

PrefsStore::~PrefsStore() {
    // sqlite3_close refuses a connection that still has unfinalized statements, so they are
    // dropped first.
    setStatement_.reset();
    getStatement_.reset();
    hasStatement_.reset();
    deleteStatement_.reset();
    deleteAllStatement_.reset();
    listStatement_.reset();
    if (sqlite3_close(db_) != SQLITE_OK) {
        LogError("prefs: closing {} failed: {}", path_.string(), sqlite3_errmsg(db_));
        sqlite3_close_v2(db_);
    }
}

PrefsStore::Opening PrefsStore::TryOpen(const fs::path& requested, Access access) {
    std::error_code ec;
    // An absolute name can never be taken for ":memory:" or a "file:" URI by SQLite.
    const fs::path file = requested.empty() ? fs::path() : fs::absolute(requested, ec);
    // "saves/" names a folder but no file and is refused here, as is an empty path.
    if (file.empty() || ec || !file.has_filename()) {
        LogError("prefs: '{}' is not a usable store file name", requested.string());
        return Refused(Failure::BadLocation, "not a usable store file name");
    }
    return access == Access::ReadWrite ? OpenForWriting(file) : OpenForReading(file);
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const fs::path& file) {
    return TryOpen(file, Access::ReadWrite).store;
}

// The file is opened, judged while its WAL is protected, then set up. Fresh and good files become
// a store; a damaged one is moved aside and the loop runs once more on the empty file that SQLite
// creates in its place. On any other verdict the file is kept and the open refused.
PrefsStore::Opening PrefsStore::OpenForWriting(const fs::path& file) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        LogError("prefs: cannot create folder {}: {}", file.parent_path().string(), ec.message());
        return Refused(Failure::BadLocation, fmt::format("cannot create the folder: {}", ec.message()));
    }
    fs::path movedAside;
    std::string damage;
    // Two rounds at most: a file moved aside is replaced by a new, empty one.
    for (int round = 0; round < 2; ++round) {
        std::string error;
        sqlite3* connection = PrefsConnection::Open(file.string(), Mode::ReadWrite, error);
        if (connection == nullptr) {
            LogError("prefs: cannot open {}: {}", file.string(), error);
            return Refused(Failure::Unavailable, error);
        }
        // Until the file is judged, closing must neither checkpoint nor delete its WAL.
        sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        const PrefsFileCheck::Result check = JudgeWritable(connection);
        if (check.verdict == Verdict::Fresh || check.verdict == Verdict::Good) {
            if (!SetUpForWriting(connection, check, error)) {
                // The connection is already closed here: SetUpForWriting does that when it fails.
                LogError("prefs: cannot set up {}: {}", file.string(), error);
                return Refused(Failure::Unavailable, error);
            }
            Opening opening;
            opening.store = Finish(connection, file);
            opening.failure = opening.store ? Failure::None : Failure::Unavailable;
            // This and the moved-aside path are empty unless the first round moved a damaged file
            // away, so a caller can tell a replaced store from an ordinary one.
            opening.detail = std::move(damage);
            opening.movedAside = std::move(movedAside);
            return opening;
        }
        // Closed before MoveAside renames the file, so this connection no longer works on the old
        // names. As the close keeps the WAL, it moves along with its entries.
        CloseQuietly(connection);
        if (check.verdict != Verdict::Damaged || round > 0) {
            LogError("prefs: cannot use {}: {}; it is left as it is", file.string(), check.detail);
            // A file this open itself created cannot be damaged; something else is at work.
            return Refused(check.verdict == Verdict::Damaged ? Failure::Unavailable : FailureOf(check.verdict),
                           check.detail);
        }
        movedAside = PrefsFileCheck::MoveAside(file, PrefsFileCheck::NowStamp(), error);
        if (movedAside.empty()) {
            LogError("prefs: store {} is damaged ({}) and cannot be moved aside: {}", file.string(),
                     check.detail, error);
            return Refused(Failure::Unavailable, fmt::format("damaged ({}) and cannot be moved aside", check.detail));
        }
        LogWarn("prefs: moved damaged store {} aside to {} ({}); starting a fresh store", file.string(),
                movedAside.string(), check.detail);
        damage = check.detail;
    }
    return Refused(Failure::Unavailable, "no usable file");
}

PrefsStore::Opening PrefsStore::OpenForReading(const fs::path& file) {
    if (!Exists(file)) {
        return Refused(Failure::Unavailable, "no such file");
    }
    // A clean close leaves no -wal: the main file then holds every entry and is read without
    // locks or side files. A -wal (a running game, a crash) or a -journal holds committed entries
    // too, so SQLite's locks are used. A game that starts meanwhile writes its WAL, not this file.
    const bool sideFiles = Exists(file.string() + "-wal") || Exists(file.string() + "-journal");
    std::string error;
    sqlite3* connection =
        PrefsConnection::Open(file.string(), sideFiles ? Mode::ReadOnly : Mode::Immutable, error);
    if (connection == nullptr) {
        LogInfo("prefs: cannot open {} for reading: {}", file.string(), error);
        return Refused(Failure::Unavailable, error);
    }
    // Fresh and good files go on to query_only; a step that fails turns the verdict into
    // Unreadable, so one refusal below closes the connection for all these cases.
    PrefsFileCheck::Result check = PrefsFileCheck::Inspect(connection);
    if (check.verdict == Verdict::Fresh) {
        // An empty file is an empty store; a table in the connection's own temp schema stands in.
        const std::string table = fmt::format("CREATE TEMP TABLE {}", PrefsFileCheck::kTable);
        // Has to run before query_only is set, which would refuse the CREATE. The prepared
        // statements name entries without a schema, and SQLite looks in temp first, so they find
        // this table.
        if (!PrefsConnection::Exec(connection, table.c_str(), check.detail)) {
            check.verdict = Verdict::Unreadable;
        }
    }
    // Writes fail as for the file itself, the stand-in table included.
    if ((check.verdict == Verdict::Fresh || check.verdict == Verdict::Good) &&
        !PrefsConnection::Exec(connection, "PRAGMA query_only = 1", check.detail)) {
        check.verdict = Verdict::Unreadable;
    }
    if (check.verdict != Verdict::Fresh && check.verdict != Verdict::Good) {
        CloseQuietly(connection);
        LogInfo("prefs: not reading {}: {}", file.string(), check.detail);
        return Refused(FailureOf(check.verdict), check.detail);
    }
    Opening opening;
    opening.store = Finish(connection, file);
    opening.failure = opening.store ? Failure::None : Failure::Unavailable;
    return opening;
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
    std::string error;
    sqlite3* connection = PrefsConnection::Open(":memory:", Mode::ReadWrite, error);
    // The first flag is false because an in-memory database cannot use WAL and needs no warning
    // about it; the second is true because the database is new and has no table yet.
    if (connection == nullptr || !PrefsConnection::Configure(connection, false, true, error)) {
        LogError("prefs: cannot open an in-memory store: {}", error);
        CloseQuietly(connection);
        return nullptr;
    }
    return Finish(connection, {});
}

std::unique_ptr<PrefsStore> PrefsStore::Finish(sqlite3* connection, fs::path file) {
    // Takes ownership first: from here a failure closes the connection through the store's
    // destructor.
    std::unique_ptr<PrefsStore> store(new PrefsStore(connection, std::move(file)));
    if (!store->PrepareStatements()) {
        LogError("prefs: cannot prepare statements for {}: {}", Describe(store->path_),
                 sqlite3_errmsg(connection));
        return nullptr;
    }
    return store;
}

bool PrefsStore::PrepareStatements() {
    // A second write of a key updates its row in place. Only kind and value are set, so extra
    // columns, which PrefsFileCheck permits, keep what they hold; replacing the row would reset
    // them.
    setStatement_ = std::make_unique<SqliteStatement>(
        db_,
        "INSERT INTO entries(key, kind, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    getStatement_ = std::make_unique<SqliteStatement>(db_, "SELECT kind, value FROM entries WHERE key = ?1");
    hasStatement_ = std::make_unique<SqliteStatement>(db_, "SELECT 1 FROM entries WHERE key = ?1");
    deleteStatement_ = std::make_unique<SqliteStatement>(db_, "DELETE FROM entries WHERE key = ?1");
    deleteAllStatement_ = std::make_unique<SqliteStatement>(db_, "DELETE FROM entries");
    listStatement_ =
        std::make_unique<SqliteStatement>(db_, "SELECT key, kind, value FROM entries ORDER BY key");
    return setStatement_->Valid() && getStatement_->Valid() && hasStatement_->Valid() &&
           deleteStatement_->Valid() && deleteAllStatement_->Valid() && listStatement_->Valid();
}

fs::path PrefsStore::DefaultFolder() {
    // Relative values are invalid for the XDG base directories and are ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg == '/') {
        // The empty last part ends the path in a separator: /data gives /data/sirenline/.
        return fs::path(xdg) / "sirenline" / "";
    }
    return HomeFolder() / ".local" / "share" / "sirenline" / "";
}

// All three setters end here. Each bind runs only if the one before it succeeded, so the result
// code keeps the first failure for the check at the end.
bool PrefsStore::Write(std::string_view key, Kind kind, const Value& value) {
    SIRENLINE_ASSERT(value.index() == static_cast<std::size_t>(kind),
                     "the value holds the kind it is written as");
    std::lock_guard lock(mutex_);
    // Declared after the lock, so it is destroyed before the mutex is released and another thread
    // can take the statement.
    SqliteStatementScope scope(*setStatement_);
    int rc = setStatement_->BindText(1, key);
    if (rc == SQLITE_OK) {
        rc = setStatement_->BindInt64(2, static_cast<int>(kind));
    }
    if (rc == SQLITE_OK) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            rc = setStatement_->BindInt64(3, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            // Every float fits a double exactly, so 0.1F comes back from DecodeFloat as the same
            // 0.1F.
            rc = setStatement_->BindDouble(3, static_cast<double>(*f));
        } else {
            rc = setStatement_->BindText(3, std::get<std::string>(value));
        }
    }
    if (rc == SQLITE_OK) {
        rc = setStatement_->Step();
    }
    if (rc != SQLITE_DONE) {
        LogError("prefs: cannot write {} to {}: {}", Quoted(key), Describe(path_), sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

bool PrefsStore::SetInt(std::string_view key, std::int32_t value) {
    return Write(key, Kind::Int, Value(value));
}

bool PrefsStore::SetFloat(std::string_view key, float value) {
    // SQLite stores NaN as NULL, which the NOT NULL value column would refuse. Infinity goes
    // through and can be read back.
    if (std::isnan(value)) {
        LogWarn("prefs: refusing to store NaN under {}", Quoted(key));
        return false;
    }
    return Write(key, Kind::Float, Value(value));
}

bool PrefsStore::SetString(std::string_view key, std::string_view utf8) {
    return Write(key, Kind::Text, Value(std::string(utf8)));
}

// Returns true only when the row's kind number matches and its value decodes, and then the output
// holds that kind's alternative. A row of another kind gives false without a log line: SetInt
// followed by GetFloat on one key yields the default.
bool PrefsStore::ReadRaw(std::string_view key, Kind kind, Value& out) const {
    std::lock_guard lock(mutex_);
    SqliteStatementScope scope(*getStatement_);
    int rc = getStatement_->BindText(1, key);
    if (rc == SQLITE_OK) {
        rc = getStatement_->Step();
    }
    if (rc == SQLITE_ROW) {
        return getStatement_->ColumnInt64(0) == static_cast<int>(kind) &&
               Decode(*getStatement_, 1, kind, out);
    }
    if (rc != SQLITE_DONE) {
        LogError("prefs: cannot read {}: {}", Quoted(key), sqlite3_errmsg(db_));
    }
    return false;
}

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    Value v;
    return ReadRaw(key, Kind::Int, v) ? std::get<std::int32_t>(v) : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    Value v;
    return ReadRaw(key, Kind::Float, v) ? std::get<float>(v) : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    Value v;
    return ReadRaw(key, Kind::Text, v) ? std::get<std::string>(std::move(v)) : std::string(defaultValue);
}

// Looks at neither kind nor value, so it can be true for a key whose getter still returns the
// default. A failed lookup is logged and counts as absent.
bool PrefsStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    SqliteStatementScope scope(*hasStatement_);
    int rc = hasStatement_->BindText(1, key);
    if (rc == SQLITE_OK) {
        rc = hasStatement_->Step();
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        LogError("prefs: cannot look up {}: {}", Quoted(key), sqlite3_errmsg(db_));
    }
    return rc == SQLITE_ROW;
}

void PrefsStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    SqliteStatementScope scope(*deleteStatement_);
    int rc = deleteStatement_->BindText(1, key);
    if (rc == SQLITE_OK) {
        rc = deleteStatement_->Step();
    }
    // Deleting a key that is not there also ends in DONE, so it is not an error.
    if (rc != SQLITE_DONE) {
        LogError("prefs: cannot delete {}: {}", Quoted(key), sqlite3_errmsg(db_));
    }
}

bool PrefsStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    SqliteStatementScope scope(*deleteAllStatement_);
    const int rc = deleteAllStatement_->Step();
    if (rc != SQLITE_DONE) {
        LogError("prefs: cannot delete all entries: {}", sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

// Nothing is left to flush: the write and delete methods open no transaction, so SQLite commits
// each change when its statement finishes.
void PrefsStore::Save() {}

// Returns a copy of the entries in key order. The mutex is held for the whole walk, so other reads
// and writes through this store wait until it is done.
std::vector<PrefsStore::Entry> PrefsStore::Entries() const {
    std::lock_guard lock(mutex_);
    SqliteStatementScope scope(*listStatement_);
    std::vector<Entry> entries;
    int rc = listStatement_->Step();
    for (; rc == SQLITE_ROW; rc = listStatement_->Step()) {
        const std::int64_t kind = listStatement_->ColumnInt64(1);
        Entry entry;
        entry.key = listStatement_->ColumnText(0);
        // An unknown kind or a value that does not decode falls through to the log line; the walk
        // goes on, so one bad row does not hide the rest.
        if (KnownKind(kind)) {
            entry.kind = static_cast<Kind>(kind);
            if (Decode(*listStatement_, 2, entry.kind, entry.value)) {
                entries.push_back(std::move(entry));
                continue;
            }
        }
        LogDebug("prefs: skipping unreadable entry {} of kind {}", Quoted(entry.key), kind);
    }
    // When the walk breaks off, the entries read so far are still returned.
    if (rc != SQLITE_DONE) {
        LogError("prefs: cannot list entries: {}", sqlite3_errmsg(db_));
    }
    return entries;
}

const fs::path& PrefsStore::Path() const {
    return path_;
}

}  // namespace engine
