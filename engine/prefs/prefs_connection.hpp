#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace engine {

/// Opens and sets up the SQLite connections of the preference store, hardened against what a
/// file from outside may carry: no trigger or view ever runs, no schema function that is not
/// innocuous is called, and no SQL can reach the file's internals (SQLite's defensive mode).
class PrefsConnection {
public:
    /// How a connection reaches the file.
    enum class Mode {
        ReadWrite,  ///< reads and writes; creates a missing file
        ReadOnly,   ///< never writes the database; reads under SQLite's locks (a WAL file may gain its -shm)
        Immutable,  ///< reads the main file alone: no locks, no side files; only while nothing writes it
    };

    /// How long every call waits for another process's lock on the file, in milliseconds.
    static constexpr int kBusyTimeoutMs = 2000;

    /// Opens `name` (an absolute path, or ":memory:" with `Mode::ReadWrite`); nullptr with `error`
    /// set when it cannot be opened or hardened.
    static sqlite3* Open(const std::string& name, Mode mode, std::string& error);
    /// Sets WAL (warned about when the file refuses it) and durable commits, then takes the write
    /// lock within the busy wait and, when `writeSchema`, writes the table and version in that
    /// transaction. False with `error` set; nothing is half written.
    static bool Configure(sqlite3* db, bool file, bool writeSchema, std::string& error);
    /// Runs constant SQL; false with `error` set.
    static bool Exec(sqlite3* db, const char* sql, std::string& error);
    /// `file://` URI naming the absolute path `file`, each byte outside [A-Za-z0-9/._~-]
    /// percent-encoded, followed by `?query` when `query` is not empty.
    static std::string FileUri(std::string_view file, std::string_view query);
};

}  // namespace engine
