/*
 * Wraps one prepared SQLite statement. The constructor compiles the SQL, the Bind calls fill its
 * parameters, Step runs it row by row, and the Column calls read the row Step stopped on. Reset
 * readies it for another round. Binding and stepping assert that preparation succeeded, while
 * Reset and the destructor accept a null statement.
 */
#include "engine/prefs/sqlite_statement.hpp"

#include "engine/core/assert.hpp"

#include <sqlite3.h>

namespace engine {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
    SIRENLINE_ASSERT(db != nullptr, "a statement is prepared on an open database");
    const int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &statement_, nullptr);
    // Valid tests nothing but the pointer, so a failure must leave it null. Empty SQL also yields
    // null, though with SQLITE_OK.
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

bool SqliteStatement::Valid() const {
    return statement_ != nullptr;
}

int SqliteStatement::BindText(int index, std::string_view text) {
    SIRENLINE_ASSERT(Valid(), "statement used after it failed to prepare");
    // A null pointer would bind SQL NULL, which is not the empty text the caller meant.
    const char* bytes = text.data() != nullptr ? text.data() : "";
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the bytes must stay
    // unchanged until Reset.
    return sqlite3_bind_text64(statement_, index, bytes, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int SqliteStatement::BindInt64(int index, std::int64_t value) {
    SIRENLINE_ASSERT(Valid(), "statement used after it failed to prepare");
    return sqlite3_bind_int64(statement_, index, value);
}

int SqliteStatement::BindDouble(int index, double value) {
    SIRENLINE_ASSERT(Valid(), "statement used after it failed to prepare");
    return sqlite3_bind_double(statement_, index, value);
}

int SqliteStatement::Step() {
    SIRENLINE_ASSERT(Valid(), "statement used after it failed to prepare");
    return sqlite3_step(statement_);
}

void SqliteStatement::Reset() {
    if (statement_ != nullptr) {
        sqlite3_reset(statement_);
        // sqlite3_reset keeps bindings; clearing them drops pointers into the caller's text.
        sqlite3_clear_bindings(statement_);
    }
}

int SqliteStatement::ColumnType(int column) const {
    return sqlite3_column_type(statement_, column);
}

std::int64_t SqliteStatement::ColumnInt64(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double SqliteStatement::ColumnDouble(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string SqliteStatement::ColumnText(int column) const {
    // Fetch the text before its size, because the fetch may convert the value to UTF-8. SQL NULL
    // comes back as an empty string.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return bytes != nullptr ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

}  // namespace engine
