/*
 * Writes analytics events as single text lines to a local file. Start opens the gate and records
 * the first event; LogEvent then checks the name, cleans the values and appends. The file is
 * opened anew for each event, so the only state kept between calls is the started flag.
 */
#include "game/online/analytics_log.hpp"

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/text/date_time.hpp"

#include <cstdint>
#include <fstream>
#include <system_error>

namespace game {

namespace {

constexpr std::size_t kMaxName = 40;
constexpr std::uintmax_t kMaxFileBytes = 1U << 20;
constexpr std::size_t kMaxValue = 200;

bool started_ = false;

// Capitals are refused, not converted: "ad_shown" passes, "Ad_Shown" does not.
bool IsName(std::string_view name) {
    if (name.empty() || name.size() > kMaxName) {
        return false;
    }
    for (const char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) {
            return false;
        }
    }
    return true;
}

// Printable ASCII without spaces and '='; anything else becomes '_', so a line stays one line.
std::string CleanValue(std::string_view value) {
    std::string out;
    for (const char c : value.substr(0, kMaxValue)) {
        // Plain char may be signed, which would make bytes from 0x80 up negative. Each byte of a
        // multi-byte character becomes its own '_', so "é" in UTF-8 gives two.
        const auto byte = static_cast<unsigned char>(c);
        out += (byte > 0x20 && byte < 0x7F && c != '=') ? c : '_';
    }
    return out;
}

}  // namespace

std::filesystem::path AnalyticsLog::path() {
    return std::filesystem::path(engine::Application::PersistentDataPath()) / FILE_NAME;
}

void AnalyticsLog::Start() {
    if (started_) {
        return;
    }
    // Set before LogEvent, which would otherwise refuse "app_start".
    started_ = true;
    engine::LogInfo("AnalyticsLog: events go to {} (sent nowhere)", path().string());
    LogEvent("app_start", {{"version", std::string(engine::Application::Version())}});
}

bool AnalyticsLog::started() {
    return started_;
}

void AnalyticsLog::Reset() {
    started_ = false;
}

bool AnalyticsLog::LogEvent(std::string_view name, const std::vector<std::pair<std::string, std::string>>& parameters) {
    if (!started_) {
        return false;
    }
    if (!IsName(name)) {
        engine::LogWarn("AnalyticsLog: the event name \"{}\" was refused", CleanValue(name));
        return false;
    }
    std::string line = engine::DateTime::UtcNow().Format("yyyy-MM-ddTHH:mm:ssZ");
    line += ' ';
    line += name;
    for (const auto& [key, value] : parameters) {
        // A bad key drops only its own parameter; the event is still written.
        if (!IsName(key)) {
            continue;
        }
        line += ' ' + key + '=' + CleanValue(value);
    }
    line += '\n';
    const std::filesystem::path file = path();
    std::error_code error;
    // For a missing file, file_size returns the largest value and sets the error, so the second
    // test keeps that from counting as too big.
    const bool tooBig = std::filesystem::file_size(file, error) > kMaxFileBytes && !error;
    std::ofstream out(file, tooBig ? std::ios::trunc : std::ios::app);
    out << line;
    // Flushed first so that a failed write shows in the stream state tested next.
    out.flush();
    if (!out) {
        engine::LogWarn("AnalyticsLog: could not write to {}", file.string());
        return false;
    }
    return true;
}

}  // namespace game
