/*
 * Keeps score reports in an SQLite table, one row per report, and answers ranked, chronological
 * and counting queries on a single board. Opening a file runs connect, inspect, set up the schema,
 * then prepare; a damaged file is moved aside and the sequence repeated once on a fresh one, while
 * a file with a higher schema number is left in place. The resulting store owns the connection and
 * the statements prepared on it, which later calls rebind and step. Both ranked and chronological
 * reads go through one row loop, so their statements must select the same columns in the same
 * order.
 */
#include "engine/prefs/score_store.hpp"

#include <sqlite3.h>

#include <system_error>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs_connection.hpp"
#include "engine/prefs/prefs_file_check.hpp"
#include "engine/prefs/sqlite_statement.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Must equal the number written at the end of kSchema. If only the schema said 2, the next open
// would read 2 > 1 and refuse the file this code had just written.
constexpr int kUserVersion = 1;

// Run on fresh and existing files alike, so IF NOT EXISTS keeps stored reports untouched. The
// index leads with board, then score, which suits the ranked queries: one board is fixed and its
// rows are wanted in score order.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS reports ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, board TEXT NOT NULL, score INTEGER NOT NULL, "
    "reported_at INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS reports_by_board ON reports (board, score);"
    "PRAGMA user_version = 1;";

// What an opened file holds.
enum class Verdict { Fresh, Good, Newer, Damaged };

struct Inspection {
    Verdict verdict = Verdict::Damaged;
    std::string detail;
};

// Runs a query for its first column of its first row. A query that yields no row counts as a
// failure too, and `out` is then left unchanged.
bool ReadInt(sqlite3* db, const char* sql, std::int64_t& out, std::string& error) {
    SqliteStatement statement(db, sql);
    if (!statement.Valid() || statement.Step() != SQLITE_ROW) {
        error = sqlite3_errmsg(db);
        return false;
    }
    out = statement.ColumnInt64(0);
    return true;
}

// Reads only: the version first, then integrity, then that the one table has the columns used.
Inspection Inspect(sqlite3* db) {
    std::int64_t version = 0;
    std::string error;
    if (!ReadInt(db, "PRAGMA user_version", version, error)) {
        return {Verdict::Damaged, error};
    }
    // Decided before the layout is looked at, because a later layout may hold tables unknown here
    // and would otherwise be judged damaged and moved away. A new database reports 0 and passes.
    if (version > kUserVersion) {
        return {Verdict::Newer, "written by a newer version"};
    }
    // SQLite answers with a single row "ok" when it finds nothing wrong; otherwise the rows
    // describe problems, so looking at the first row is enough.
    SqliteStatement check(db, "PRAGMA quick_check");
    if (!check.Valid() || check.Step() != SQLITE_ROW || check.ColumnText(0) != "ok") {
        return {Verdict::Damaged, check.Valid() ? "integrity check failed" : sqlite3_errmsg(db)};
    }
    std::int64_t objects = 0;
    if (!ReadInt(db, "SELECT count(*) FROM sqlite_schema", objects, error)) {
        return {Verdict::Damaged, error};
    }
    // An empty database has no schema objects yet. It must return here, since the column probe
    // below would fail on the absent table and turn a new file into a damaged one.
    if (objects == 0) {
        return {Verdict::Fresh, {}};
    }
    // Counts objects that do not belong to this store. SQLite itself adds sqlite_sequence for
    // AUTOINCREMENT and the sqlite_stat tables for ANALYZE, so these names are allowed.
    std::int64_t foreign = 0;
    if (!ReadInt(db,
                 "SELECT count(*) FROM sqlite_schema WHERE name NOT IN ('reports', 'reports_by_board', "
                 "'sqlite_sequence') AND name NOT LIKE 'sqlite_autoindex_%' AND name NOT LIKE 'sqlite_stat%'",
                 foreign, error)) {
        return {Verdict::Damaged, error};
    }
    // Preparing is the whole test: SQLite resolves table and column names at that point, so the
    // statement is never stepped. Extra columns in the table do not matter.
    SqliteStatement columns(db, "SELECT board, score, reported_at FROM reports LIMIT 0");
    if (foreign != 0 || !columns.Valid()) {
        return {Verdict::Damaged, foreign != 0 ? "foreign schema objects" : "not a score table"};
    }
    return {Verdict::Good, {}};
}

std::string StampedDetail(const fs::path& movedTo, const std::string& why) {
    return fmt::format("damaged ({}), moved aside to {}", why, movedTo.string());
}

}  // namespace

ScoreStore::ScoreStore(sqlite3* db, fs::path file) : db_(db), path_(std::move(file)) {}

// Statements go before the connection. Members are destroyed only after this body, and
// sqlite3_close_v2 keeps a connection alive while it still has unfinalized statements.
ScoreStore::~ScoreStore() {
    insert_.reset();
    bestHigh_.reset();
    bestLow_.reset();
    history_.reset();
    count_.reset();
    sqlite3_close_v2(db_);
}

// On success `detail` is empty unless a damaged file was moved aside, so a store can come back
// together with a message. Until the ScoreStore is constructed, each early return after a
// successful open has to close `db` itself.
ScoreStore::Opening ScoreStore::Open(const fs::path& requested) {
    std::error_code ec;
    const fs::path file = fs::absolute(requested, ec);
    if (ec) {
        return {nullptr, fmt::format("bad location {}: {}", requested.string(), ec.message()), {}};
    }
    fs::create_directories(file.parent_path(), ec);
    fs::path movedAside;
    std::string detail;
    // Two rounds at most: the file as found, then a fresh one where a damaged file was.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string error;
        sqlite3* db = PrefsConnection::Open(file.string(), PrefsConnection::Mode::ReadWrite, error);
        if (db == nullptr) {
            return {nullptr, fmt::format("cannot open {}: {}", file.string(), error), movedAside};
        }
        const Inspection inspection = Inspect(db);
        if (inspection.verdict == Verdict::Newer) {
            sqlite3_close_v2(db);
            LogError("scores: {} was {}; leaving it alone", file.string(), inspection.detail);
            return {nullptr, inspection.detail, movedAside};
        }
        if (inspection.verdict == Verdict::Damaged) {
            sqlite3_close_v2(db);
            // A second damaged verdict concerns the file just created in place of the moved one,
            // so moving again would not help.
            if (attempt > 0) {
                return {nullptr, fmt::format("fresh store unusable: {}", inspection.detail), movedAside};
            }
            // The connection is already closed here, so the file is not renamed under an open
            // handle. An empty path means nothing was moved, and the open stops rather than write
            // into the damaged file.
            movedAside = PrefsFileCheck::MoveAside(file, PrefsFileCheck::NowStamp(), error);
            if (movedAside.empty()) {
                LogError("scores: {} is damaged ({}) and cannot be moved aside: {}", file.string(),
                         inspection.detail, error);
                return {nullptr, fmt::format("damaged ({}), cannot be moved aside: {}", inspection.detail, error), {}};
            }
            detail = StampedDetail(movedAside, inspection.detail);
            LogWarn("scores: {} {}; starting a fresh score store", file.string(), detail);
            continue;
        }
        // Switching to WAL writes to the file, so it waits until the inspection has ruled out
        // newer and damaged files.
        if (!PrefsConnection::Exec(db, "PRAGMA journal_mode = WAL", error) ||
            !PrefsConnection::Exec(db, kSchema, error)) {
            sqlite3_close_v2(db);
            return {nullptr, fmt::format("cannot set up {}: {}", file.string(), error), movedAside};
        }
        // From here the store owns `db`; if Prepare fails, its destructor closes the connection.
        std::unique_ptr<ScoreStore> store(new ScoreStore(db, file));
        if (!store->Prepare()) {
            return {nullptr, fmt::format("cannot prepare {}", file.string()), movedAside};
        }
        return {std::move(store), detail, movedAside};
    }
    return {nullptr, detail, movedAside};
}

// A memory database starts empty, so it needs no inspection and goes straight to the schema.
std::unique_ptr<ScoreStore> ScoreStore::OpenInMemory() {
    std::string error;
    sqlite3* db = PrefsConnection::Open(":memory:", PrefsConnection::Mode::ReadWrite, error);
    if (db == nullptr) {
        LogError("scores: no in-memory store: {}", error);
        return nullptr;
    }
    if (!PrefsConnection::Exec(db, kSchema, error)) {
        LogError("scores: no in-memory store: {}", error);
        sqlite3_close_v2(db);
        return nullptr;
    }
    std::unique_ptr<ScoreStore> store(new ScoreStore(db, {}));
    return store->Prepare() ? std::move(store) : nullptr;
}

// Must succeed before a store is handed out, as the other methods dereference these statements
// unchecked. A sort direction cannot be a bound parameter, hence two ranked statements. Ties go to
// the earlier report, then the lower id: 50 at time 10, 70 at 20 and 70 at 15 rank high-first as
// 70 at 15, 70 at 20, 50 at 10.
bool ScoreStore::Prepare() {
    insert_ = std::make_unique<SqliteStatement>(
        db_, "INSERT INTO reports (board, score, reported_at) VALUES (?1, ?2, ?3)");
    bestHigh_ = std::make_unique<SqliteStatement>(
        db_,
        "SELECT board, score, reported_at FROM reports WHERE board = ?1 AND reported_at >= ?2 "
        "ORDER BY score DESC, reported_at ASC, id ASC LIMIT ?3");
    bestLow_ = std::make_unique<SqliteStatement>(
        db_,
        "SELECT board, score, reported_at FROM reports WHERE board = ?1 AND reported_at >= ?2 "
        "ORDER BY score ASC, reported_at ASC, id ASC LIMIT ?3");
    history_ = std::make_unique<SqliteStatement>(
        db_, "SELECT board, score, reported_at FROM reports WHERE board = ?1 ORDER BY reported_at DESC, id DESC LIMIT ?2");
    count_ = std::make_unique<SqliteStatement>(db_, "SELECT count(*) FROM reports WHERE board = ?1 AND reported_at >= ?2");
    for (const auto* statement : {insert_.get(), bestHigh_.get(), bestLow_.get(), history_.get(), count_.get()}) {
        if (!statement->Valid()) {
            LogError("scores: cannot prepare a statement: {}", sqlite3_errmsg(db_));
            return false;
        }
    }
    return true;
}

// Always adds a row: reporting the same score twice leaves two reports, told apart by the id
// SQLite assigns.
bool ScoreStore::Add(std::string_view board, std::int64_t score, std::int64_t reportedAt) {
    SqliteStatementScope scope(*insert_);
    insert_->BindText(1, board);
    insert_->BindInt64(2, score);
    insert_->BindInt64(3, reportedAt);
    if (const int rc = insert_->Step(); rc != SQLITE_DONE) {
        LogError("scores: report {} to '{}' not stored: {}", score, board, sqlite3_errstr(rc));
        return false;
    }
    return true;
}

// Expects a statement whose parameters are already bound and whose columns are board, score and
// time. After a failed step, the rows read so far are still returned.
std::vector<ScoreStore::Report> ScoreStore::Rows(SqliteStatement& statement, int limit) const {
    std::vector<Report> rows;
    // Tested before the first step, so a limit of zero or less gives an empty list, although
    // SQLite takes a negative LIMIT as no limit.
    while (static_cast<int>(rows.size()) < limit) {
        const int rc = statement.Step();
        if (rc != SQLITE_ROW) {
            if (rc != SQLITE_DONE) {
                LogError("scores: reading reports failed: {}", sqlite3_errstr(rc));
            }
            break;
        }
        rows.push_back({statement.ColumnText(0), statement.ColumnInt64(1), statement.ColumnInt64(2)});
    }
    return rows;
}

std::vector<ScoreStore::Report> ScoreStore::Best(std::string_view board, Order order, std::int64_t since,
                                                 int limit) const {
    SqliteStatement& statement = order == Order::HigherFirst ? *bestHigh_ : *bestLow_;
    SqliteStatementScope scope(statement);
    statement.BindText(1, board);
    statement.BindInt64(2, since);
    statement.BindInt64(3, limit);
    return Rows(statement, limit);
}

std::vector<ScoreStore::Report> ScoreStore::History(std::string_view board, int limit) const {
    SqliteStatementScope scope(*history_);
    history_->BindText(1, board);
    history_->BindInt64(2, limit);
    return Rows(*history_, limit);
}

// `since` is inclusive: with 100, a report at 100 counts and one at 99 does not. A failed read
// also gives 0, without a log entry.
std::int64_t ScoreStore::Count(std::string_view board, std::int64_t since) const {
    SqliteStatementScope scope(*count_);
    count_->BindText(1, board);
    count_->BindInt64(2, since);
    return count_->Step() == SQLITE_ROW ? count_->ColumnInt64(0) : 0;
}

}  // namespace engine
