#pragma once

#include "engine/text/date_time.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// Typed access to the engine preference store (engine::PlayerPrefs) for every game record.
/// With `enableEncryptionMode` on, key and value of each entry are scrambled by SecurityHelper
/// and stored as one text entry; numbers are written and parsed in the engine's current culture.
/// A scrambled entry that is not Base64, does not unscramble to UTF-8, or a record whose JSON is
/// malformed reads as missing, is logged once per key and stays in the store until overwritten.
/// Main thread only.
class PlayerPrefsHelper {
public:
    /// Layout of stored date-times: milliseconds, no time zone.
    static constexpr const char* UTC_FORMAT = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fff";

    /// Scramble keys and values (true from the start); off stores native entries under plain keys.
    static inline bool enableEncryptionMode = true;

    /// Stores UTF-8 text; false (logged, store unchanged) when `value` or `key` is not valid UTF-8
    /// in encryption mode, or when the store refuses the write.
    static bool SetString(std::string_view key, std::string_view value);
    /// Stores a float (general decimal text when scrambled, so about 7 significant digits).
    static bool SetFloat(std::string_view key, float value);
    /// Stores an int32.
    static bool SetInt(std::string_view key, int32_t value);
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

    /// Removes every entry of the store, scrambled or plain.
    static void DeleteAll();

    /// Cached float record: a given `value` is written and cached; otherwise an empty cache is
    /// filled from the store (with `defaultValue`). Returns the cached value.
    static float GetSetFloatProperty(std::optional<float>& cache, std::string_view playerPrefKey,
                                     std::optional<float> value, float defaultValue);
    /// Cached int record; same rules as GetSetFloatProperty.
    static int32_t GetSetIntProperty(std::optional<int32_t>& cache, std::string_view playerPrefKey,
                                     std::optional<int32_t> value, int32_t defaultValue);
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
