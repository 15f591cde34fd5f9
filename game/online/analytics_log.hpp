#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

/// The analytics stand-in: events are appended, one line each ("<UTC time> <name> key=value
/// ..."), to "analytics.log" in the data folder, and sent nowhere. Nothing is written before
/// Start; names and keys keep to [a-z0-9_] (1..40 characters), other characters of values are
/// replaced, and the file starts afresh past 1 MB. Main thread only.
class AnalyticsLog {
public:
    AnalyticsLog() = delete;

    /// File name inside the data folder.
    static constexpr const char* FILE_NAME = "analytics.log";

    /// Starts writing to `<data folder>/analytics.log` and logs "app_start".
    static void Start();
    /// True once started.
    [[nodiscard]] static bool started();
    /// Appends event `name` with `parameters`; false when not started, refused or not written.
    static bool LogEvent(std::string_view name, const std::vector<std::pair<std::string, std::string>>& parameters = {});
    /// The file written to.
    [[nodiscard]] static std::filesystem::path path();
    /// Stops writing (tests, restart).
    static void Reset();
};

}  // namespace game
