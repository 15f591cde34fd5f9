#pragma once

#include "engine/text/date_time.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace game {

/// Date bounds and small text chores needed before anything else exists.
class SystemHelper {
public:
    /// A text writer that collects text and declares UTF-8 as its encoding, so documents it
    /// produces (XML declarations) name UTF-8.
    class Utf8StringWriter {
    public:
        /// Appends `text` (UTF-8).
        void Write(std::string_view text);
        /// Appends `text` and a line feed.
        void WriteLine(std::string_view text = {});
        /// The encoding name this writer reports: "utf-8".
        static constexpr std::string_view Encoding() { return "utf-8"; }
        /// Everything written so far.
        const std::string& ToString() const { return buffer; }

    private:
        std::string buffer;
    };

    /// 1970-01-01 00:00:00.000 (kind unspecified): "never" in every date record.
    static const engine::DateTime& minDateTime();
    /// 2050-01-01 00:00:00.000 (kind unspecified): the far future.
    static const engine::DateTime& maxDateTime();
    /// `value` limited to [minDateTime, maxDateTime].
    static engine::DateTime Clamp(const engine::DateTime& value);
    /// `value` limited to [min, max] (compared by ticks; the bound itself is returned when hit).
    static engine::DateTime Clamp(const engine::DateTime& value, const engine::DateTime& min,
                                  const engine::DateTime& max);

    /// True for a missing or empty text.
    static bool IsNullOrEmpty(const std::optional<std::string>& text);
    /// True for an empty text.
    static bool IsNullOrEmpty(std::string_view text);
    /// True for an empty text.
    static bool IsNullOrEmpty(const std::string& text);
    /// True for a null pointer or an empty text.
    static bool IsNullOrEmpty(const char* text);

    /// The first `maxLength` characters (UTF-16 code units, as the runtime counts) followed by
    /// `endings` when `value` is longer; null, empty or short texts unchanged; maxLength < 0 counts as 0.
    static std::optional<std::string> Truncate(const std::optional<std::string>& value, int maxLength,
                                               std::string_view endings);
    /// Every blank " " replaced by `separator`; null or empty unchanged.
    static std::optional<std::string> RemoveBlanks(const std::optional<std::string>& value,
                                                   std::string_view separator);
    /// The device identifier: always the empty text.
    static std::string deviceId();
};

}  // namespace game
