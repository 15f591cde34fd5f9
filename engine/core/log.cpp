/*
 * Passes engine log lines to two spdlog loggers that share one process-wide state: a console on
 * stderr, ready from the first use, and a rotating file that exists once opening it has succeeded.
 * A line first has to pass the engine's own level, then counts as a warning if severe enough, and
 * then goes to the file and, depending on severity or echo, to the console. Both loggers accept
 * everything, so filtering happens here alone.
 */
#include "engine/core/log.hpp"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>

namespace engine {
namespace {

// Name of the file logger in spdlog's registry, whose worker flushes it every second.
constexpr const char* kFileLoggerName = "engine";

struct LogState {
    std::shared_ptr<spdlog::logger> file;
    std::string filePath;
    std::shared_ptr<spdlog::logger> console;
    LogLevel level = LogLevel::Info;
    bool echo = false;
    std::atomic<int> warnings{0};
};

// Built on first use, so logging works before any configuration. The console logger is not put in
// spdlog's registry, so replacing the registered file logger leaves it alone.
LogState& State() {
    static LogState state;
    static const bool consoleReady = [] {
        state.console = std::make_shared<spdlog::logger>(
            "engine-console", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        state.console->set_pattern("[%H:%M:%S.%e] [%l] %v");
        state.console->set_level(spdlog::level::trace);
        return true;
    }();
    (void)consoleReady;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warn: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
        case LogLevel::Off: return spdlog::level::off;
    }
    return spdlog::level::info;
}

}  // namespace

bool Log::Enabled(LogLevel level) {
    // Off has the highest value and would pass the comparison by itself, hence the second test.
    // With Off as the configured level even Error (3 < 4) is dropped.
    return level >= State().level && level != LogLevel::Off;
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    if (level < s.level || level == LogLevel::Off) {
        return;
    }
    // Counted after the level test, so a warning dropped by a level of Error or Off does not show
    // in the count. Relaxed order is enough for a plain tally that guards no other data.
    if (level >= LogLevel::Warn) {
        s.warnings.fetch_add(1, std::memory_order_relaxed);
    }
    const auto spd = ToSpd(level);
    if (s.file) {
        s.file->log(spd, message);
    }
    if (s.echo || level >= LogLevel::Warn) {
        s.console->log(spd, message);
    }
}

bool Log::OpenFile(const std::string& path, FileFlush flush) {
    try {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;
        // The 2 is the number of rotated files kept beside the current one, so the log takes up to
        // about 3 x 4 MiB = 12 MiB.
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, kMaxBytes, 2);
        auto logger = std::make_shared<spdlog::logger>("engine", sink);
        logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        logger->set_level(spdlog::level::trace);
        // A trace threshold is met by every line, which gives a flush per line; warn leaves debug
        // and info lines buffered until a warning or the timer.
        logger->flush_on(flush == FileFlush::EveryLine ? spdlog::level::trace : spdlog::level::warn);
        // Registering a name twice throws in spdlog, so the earlier logger has to go before a
        // second file can be opened. Registration matters because the periodic flush reaches
        // registered loggers only.
        spdlog::drop(kFileLoggerName);
        spdlog::register_logger(logger);
        if (flush == FileFlush::Background) {
            // A background flush bounds what a crash loses without a write per line; the log is
            // a few lines a second, but a debug run writes many more.
            spdlog::flush_every(std::chrono::seconds(1));
        }
        // Switched last: if building or registering the logger throws, lines keep going where they
        // went before, including the warning below.
        State().file = std::move(logger);
        State().filePath = path;
        return true;
    } catch (const std::exception& e) {
        Write(LogLevel::Warn, fmt::format("log: cannot open {}: {}", path, e.what()));
        return false;
    }
}

bool Log::FileOpen() { return State().file != nullptr; }

const std::string& Log::FilePath() { return State().filePath; }

void Log::SetLevel(LogLevel level) { State().level = level; }

void Log::SetEcho(bool echo) { State().echo = echo; }

int Log::WarningCount() { return State().warnings.load(std::memory_order_relaxed); }

void Log::Flush() {
    if (State().file) {
        State().file->flush();
    }
}

}  // namespace engine
