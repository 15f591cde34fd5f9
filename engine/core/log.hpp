#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace engine {

/// Severity of an engine log line; lines below the configured level are dropped.
enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3, Off = 4 };

/// The engine log: diagnostic lines for developers and support, never shown to players.
/// Lines go to a rotating file in the data folder once `Log::OpenFile` ran, and to stderr
/// at Warn and above (or at every level with `SetLevel(LogLevel::Debug)` and `SetEcho(true)`).
/// The file is flushed at every warning and at least once a second, so a crash loses at most
/// the last second of lines; or, for a run that must stay on one thread, after every line.
class Log {
public:
    /// When lines reach the file.
    enum class FileFlush {
        /// At every warning, and once a second by a background thread.
        Background,
        /// After every line, on the writing thread; no thread is started.
        EveryLine,
    };

    /// Writes one line at `level`; safe before any configuration (stderr only).
    static void Write(LogLevel level, std::string_view message);
    /// True when lines at `level` are kept, so callers can skip formatting dropped ones.
    static bool Enabled(LogLevel level);
    /// Sends lines to `path` as well (folders created), flushed as `flush` says; returns false
    /// when it cannot be opened.
    static bool OpenFile(const std::string& path, FileFlush flush = FileFlush::Background);
    /// True once `OpenFile` succeeded.
    static bool FileOpen();
    /// The file lines go to; empty while none is open.
    static const std::string& FilePath();
    /// Drops lines below `level` (default Info).
    static void SetLevel(LogLevel level);
    /// Echoes every kept line to stderr, not only warnings and errors (default off).
    static void SetEcho(bool echo);
    /// Number of lines written at Warn or above since start; lets tests check that a fault was reported.
    static int WarningCount();
    /// Flushes buffered lines to the file.
    static void Flush();
};

template <class... A>
void LogDebug(fmt::format_string<A...> f, A&&... args) {
    // Debug lines are usually dropped, some from per-frame paths: format only kept ones.
    if (Log::Enabled(LogLevel::Debug)) {
        Log::Write(LogLevel::Debug, fmt::format(f, std::forward<A>(args)...));
    }
}
template <class... A>
void LogInfo(fmt::format_string<A...> f, A&&... args) {
    Log::Write(LogLevel::Info, fmt::format(f, std::forward<A>(args)...));
}
template <class... A>
void LogWarn(fmt::format_string<A...> f, A&&... args) {
    Log::Write(LogLevel::Warn, fmt::format(f, std::forward<A>(args)...));
}
template <class... A>
void LogError(fmt::format_string<A...> f, A&&... args) {
    Log::Write(LogLevel::Error, fmt::format(f, std::forward<A>(args)...));
}

}  // namespace engine
