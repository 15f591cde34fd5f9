#pragma once

#include "engine/text/date_time.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// Inclusive range a stored number must lie in to be used (the whole type by default).
template <class T>
struct StoredNumberRange {
    T min = std::numeric_limits<T>::lowest();
    T max = std::numeric_limits<T>::max();
};

/// Typed access to the engine preference store (engine::PlayerPrefs) for every game record.
/// With `enableEncryptionMode` on, key and value of each entry are scrambled by SecurityHelper
/// and stored as one text entry; numbers are written and parsed in the engine's current culture.
/// A scrambled entry that is not Base64, does not unscramble to UTF-8, or a record whose JSON is
/// malformed reads as missing, is logged once per key and stays in the store until overwritten.
/// The cached number records also read a value that is not finite or lies outside the record's
/// range as missing. Main thread only.
class PlayerPrefsHelper {
public:
    /// Inclusive range a stored number must lie in to be used.
    template <class T>
    using Range = StoredNumberRange<T>;

    /// Layout of stored date-times: milliseconds, no time zone.
    static constexpr const char* UTC_FORMAT = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fff";

    /// Scramble keys and values (true from the start); off stores native entries under plain keys.
    static inline bool enableEncryptionMode = true;

    /// Stores UTF-8 text; false (logged, store unchanged) when `value` or `key` is not valid UTF-8
    /// in encryption mode, or when the store refuses the write.
    static bool SetString(std::string_view key, std::string_view value);
    /// Stores a float (general decimal text when scrambled, so about 7 significant digits).
    static bool SetFloat(std::string_view key, float value);
    /// Stores a double: round-trip decimal text when scrambled (which a float reader parses too),
    /// a float entry in plain mode (the store keeps no doubles, so about 7 significant digits).
    static bool SetDouble(std::string_view key, double value);
    /// Stores an int32.
    static bool SetInt(std::string_view key, int32_t value);
    /// Stores an int32 as a plain engine entry under `key`, never scrambled.
    static bool SetPlainInt(std::string_view key, int32_t value);
    /// Stores true as 1 and false as 0.
    static bool SetBool(std::string_view key, bool value);
    /// Stores `value` formatted with UTC_FORMAT (the kind and sub-millisecond ticks are dropped).
    static bool SetDateTime(std::string_view key, const engine::DateTime& value);
    /// Stores a JSON record; defined in player_prefs_helper_objects.hpp (include it to use).
    template <class T>
    static bool SetObject(std::string_view key, const T& value);
    /// Stores an already serialised JSON record text.
    static bool SetObjectText(std::string_view key, std::string_view json);

    /// The text under `key`, or `defaultValue` when missing or unreadable.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    /// The text under `key`, or nullopt when missing, unreadable or (plain mode) of another kind.
    static std::optional<std::string> TryGetString(std::string_view key);
    /// The float under `key`; `defaultValue` when missing or unreadable, 0 when the text is no number.
    static float GetFloat(std::string_view key, float defaultValue = 0.0F);
    /// The double under `key`; `defaultValue` when missing, unreadable or no number (reported once).
    static double GetDouble(std::string_view key, double defaultValue = 0.0);
    /// The int under `key`; `defaultValue` when missing or unreadable, 0 when the text is no number.
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    /// Whether the int under `key` is 1; `defaultValue` when missing or unreadable.
    static bool GetBool(std::string_view key, bool defaultValue = false);
    /// The date-time under `key` (kind Unspecified); `defaultValue` cut to whole milliseconds when
    /// missing, `defaultValue` itself when the stored text does not parse.
    static engine::DateTime GetDateTime(std::string_view key, const engine::DateTime& defaultValue);
    /// The record under `key`, or `defaulValue` when missing, empty or malformed; defined in
    /// player_prefs_helper_objects.hpp.
    template <class T>
    static T GetObject(std::string_view key, const T& defaulValue);
    /// The record under `key`, or nullopt (no record) when missing, empty or malformed; defined in
    /// player_prefs_helper_objects.hpp.
    template <class T>
    static std::optional<T> GetObject(std::string_view key);
    /// The JSON text under `key`; "" when missing or unreadable.
    static std::string GetObjectText(std::string_view key);
    /// Logs, once per key until it is written again, that the record under `key` is malformed.
    static void ReportMalformedRecord(std::string_view key);
    /// Logs, once per key until it is written again, that the number under `key` is not usable
    /// (`reason`: not finite, outside its record's range) and reads as missing.
    static void ReportUnusableNumber(std::string_view key, std::string_view reason);
    /// Writes refused since start-up (a full disk, a damaged store, text that cannot be
    /// scrambled); callers compare two readings to learn whether their writes all went through.
    static uint64_t WriteFailures();

    /// Removes every entry of the store, scrambled or plain.
    static void DeleteAll();

    /// Cached float record: a given `value` is written and cached; otherwise an empty cache is
    /// filled from the store, with `defaultValue` when the entry is missing, not finite or outside
    /// `range` (reported once). Returns the cached value.
    static float GetSetFloatProperty(std::optional<float>& cache, std::string_view playerPrefKey,
                                     std::optional<float> value, float defaultValue, Range<float> range = {});
    /// Cached double record; same rules as GetSetFloatProperty.
    static double GetSetDoubleProperty(std::optional<double>& cache, std::string_view playerPrefKey,
                                       std::optional<double> value, double defaultValue, Range<double> range = {});
    /// Cached int record; same rules as GetSetFloatProperty.
    static int32_t GetSetIntProperty(std::optional<int32_t>& cache, std::string_view playerPrefKey,
                                     std::optional<int32_t> value, int32_t defaultValue, Range<int32_t> range = {});
    /// Cached bool record; same rules as GetSetFloatProperty.
    static bool GetSetBoolProperty(std::optional<bool>& cache, std::string_view playerPrefKey,
                                   std::optional<bool> value, bool defaultValue);
    /// Cached text record: a given value is written and cached; else a cached text is returned;
    /// else the store is read with `defaultValue`. A null result leaves the cache empty.
    static std::optional<std::string> GetSetStringProperty(std::optional<std::string>& cache,
                                                           std::string_view playerPrefKey,
                                                           std::optional<std::string> value,
                                                           std::optional<std::string> defaultValue);
    /// Cached date record; `defaultValue` is clamped to [SystemHelper::minDateTime, maxDateTime],
    /// absent it is minDateTime. A given value is cached at full precision.
    static engine::DateTime GetSetDateTimeProperty(std::optional<engine::DateTime>& cache,
                                                   std::string_view playerPrefKey,
                                                   std::optional<engine::DateTime> value,
                                                   std::optional<engine::DateTime> defaultValue);
};

}  // namespace game
