#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// One long-lived prepared SQLite statement, finalized on destruction. Values are always bound
/// as parameters; bound text must outlive the `Step` calls that use it.
class SqliteStatement {
public:
    /// Prepares `sql` on `db`; check `Valid`, the reason is in `sqlite3_errmsg(db)`.
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    /// True when the statement compiled.
    bool Valid() const;
    /// Binds UTF-8 text (any length, embedded NULs kept; an empty view binds "" and never NULL)
    /// to the 1-based parameter `index`; returns the SQLite result code.
    int BindText(int index, std::string_view text);
    /// Binds a 64-bit integer to the 1-based parameter `index`; returns the SQLite result code.
    int BindInt64(int index, std::int64_t value);
    /// Binds a double to the 1-based parameter `index`; returns the SQLite result code.
    int BindDouble(int index, double value);
    /// Runs one step: SQLITE_ROW, SQLITE_DONE or an (extended) error code.
    int Step();
    /// Ends the current run and clears the bindings, so no read snapshot stays open.
    void Reset();

    /// Storage class (SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, ...) of 0-based `column`.
    int ColumnType(int column) const;
    /// Column `column` of the current row as a 64-bit integer.
    std::int64_t ColumnInt64(int column) const;
    /// Column `column` of the current row as a double.
    double ColumnDouble(int column) const;
    /// Column `column` of the current row as UTF-8 bytes (embedded NULs kept).
    std::string ColumnText(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
};

/// Resets a statement when the scope that ran it ends, whatever way it ends.
class SqliteStatementScope {
public:
    /// Guards `statement` for the current scope.
    explicit SqliteStatementScope(SqliteStatement& statement) : guarded_(statement) {}
    ~SqliteStatementScope() { guarded_.Reset(); }
    SqliteStatementScope(const SqliteStatementScope&) = delete;
    SqliteStatementScope& operator=(const SqliteStatementScope&) = delete;

private:
    SqliteStatement& guarded_;
};

}  // namespace engine
