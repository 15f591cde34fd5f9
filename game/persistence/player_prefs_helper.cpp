/*
 * Stores typed settings in engine::PlayerPrefs in one of two forms, chosen on each call by
 * enableEncryptionMode. With the mode off, values go under the plain key as text, float or int
 * entries; with it on, key and value are both encrypted by SecurityHelper and stored as text, so a
 * value must be read in the mode that wrote it. The GetSet...Property methods sit on top with a
 * cache owned by the caller. A process-wide set of reported keys limits repeated warnings and a
 * counter records refused writes; both are used without a lock, so calls must not overlap between
 * threads.
 */
#include "game/persistence/player_prefs_helper.hpp"

#include "engine/core/log.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/text/culture_info.hpp"
#include "engine/text/number_format.hpp"
#include "engine/text/number_parse.hpp"
#include "engine/text/text_format.hpp"
#include "game/persistence/security_helper.hpp"
#include "game/util/debugger.hpp"
#include "game/util/system_helper.hpp"

#include <cmath>
#include <functional>
#include <set>
#include <type_traits>

namespace game {

namespace {

/// Plain keys whose damaged entry was reported already; a write or DeleteAll forgets them.
std::set<std::string, std::less<>>& ReportedKeys() {
    // Transparent comparison lets the lookups take a string_view without building a string.
    static std::set<std::string, std::less<>> keys;
    return keys;
}

void ReportUnreadable(std::string_view key, std::string_view reason) {
    // The insertion succeeds only the first time, so a damaged entry read every frame logs one
    // line. Reasons share the key: a second, different fault under it stays silent until the key
    // is forgotten.
    if (ReportedKeys().emplace(key).second) {
        engine::LogWarn(
            "prefs: entry \"{}\" is unreadable ({}); it reads as missing until it is written again", key,
            reason);
    }
}

void ForgetReported(std::string_view key) {
    const auto it = ReportedKeys().find(key);
    if (it != ReportedKeys().end()) {
        ReportedKeys().erase(it);
    }
}

// Counts up for the life of the process; DeleteAll does not reset it.
uint64_t& FailedWriteCount() {
    static uint64_t count = 0;
    return count;
}

/// `written`, counting a refused write.
bool Counted(bool written) {
    if (!written) {
        ++FailedWriteCount();
    }
    return written;
}

/// `value` when it is finite and inside `range`; otherwise `defaultValue`, reported once.
template <class T>
T Usable(std::string_view key, T value, T defaultValue, PlayerPrefsHelper::Range<T> range) {
    // NaN fails both comparisons. The separate finite check matters for infinity, which would pass
    // a range that itself reaches infinity.
    bool usable = value >= range.min && value <= range.max;
    if constexpr (std::is_floating_point_v<T>) {
        usable = usable && std::isfinite(value);
    }
    if (usable) {
        return value;
    }
    // The stored entry is left as it is, and the default is returned without a range check of its
    // own.
    ReportUnreadable(key, fmt::format("{} is outside {}..{}", value, range.min, range.max));
    return defaultValue;
}

/// The text entry stored under the raw key; nullopt when there is none or it holds a number.
std::optional<std::string> ReadTextEntry(std::string_view rawKey) {
    if (!engine::PlayerPrefs::HasKey(rawKey)) {
        return std::nullopt;
    }
    std::string text = engine::PlayerPrefs::GetString(rawKey, "");
    // An empty result may be a stored empty text or the default given for a number entry. Asking
    // again with "?" tells them apart: the empty text still comes back empty, while a number entry
    // gives "?". A stored "?" is not empty, so it never gets here.
    if (text.empty() && engine::PlayerPrefs::GetString(rawKey, "?") == "?") {
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> ScrambledKey(std::string_view key) {
    std::string error;
    // Reads find an entry by encrypting its key again, so Encrypt must give the same output for
    // the same key. A failure is logged on every call, not once per key.
    auto scrambled = SecurityHelper::Encrypt(key, &error);
    if (!scrambled) {
        engine::LogError("prefs: key \"{}\" cannot be scrambled: {}", key, error);
    }
    return scrambled;
}

/// Scrambles `text` and writes it as a text entry under the scrambled key.
bool WriteScrambled(std::string_view key, std::string_view text) {
    // Key and value are both encrypted before anything is stored, so a failure in either leaves
    // the old entry untouched and the earlier damage report in force.
    const auto scrambledKey = ScrambledKey(key);
    if (!scrambledKey) {
        return false;
    }
    std::string error;
    const auto scrambledValue = SecurityHelper::Encrypt(text, &error);
    if (!scrambledValue) {
        engine::LogError("prefs: value for \"{}\" not written: {}", key, error);
        return false;
    }
    ForgetReported(key);
    return engine::PlayerPrefs::SetString(*scrambledKey, *scrambledValue);
}

/// The unscrambled text of `key`; nullopt when missing or damaged (damage reported once).
std::optional<std::string> ReadScrambled(std::string_view key) {
    const auto scrambledKey = ScrambledKey(key);
    if (!scrambledKey) {
        return std::nullopt;
    }
    // ReadTextEntry gives nullopt both for a missing key and for a number entry. Checking first
    // keeps a missing key silent, so only the number entry is reported as damage.
    if (!engine::PlayerPrefs::HasKey(*scrambledKey)) {
        return std::nullopt;
    }
    const auto stored = ReadTextEntry(*scrambledKey);
    if (!stored) {
        ReportUnreadable(key, "a number entry where scrambled text was expected");
        return std::nullopt;
    }
    std::string error;
    auto plain = SecurityHelper::Decrypt(*stored, &error);
    if (!plain) {
        ReportUnreadable(key, error);
    }
    return plain;
}

// Text that is no integer gives 0 rather than the caller's default, so GetInt then returns 0 and
// GetBool returns false, without a report.
int32_t ParseStoredInt(std::string_view text) {
    return engine::ParseInt(text, engine::CultureInfo::Current()).value_or(0);
}

}  // namespace

bool PlayerPrefsHelper::SetString(std::string_view key, std::string_view value) {
    if (enableEncryptionMode) {
        return Counted(WriteScrambled(key, value));
    }
    ForgetReported(key);
    return Counted(engine::PlayerPrefs::SetString(key, value));
}

bool PlayerPrefsHelper::SetFloat(std::string_view key, float value) {
    if (enableEncryptionMode) {
        return Counted(WriteScrambled(key, engine::Format("{0}", value)));
    }
    ForgetReported(key);
    return Counted(engine::PlayerPrefs::SetFloat(key, value));
}

// Precision depends on the mode. Encrypted text in "R" form keeps the whole double, and GetDouble
// must parse it with the same culture. A plain entry is narrowed to float, so 0.1 reads back as
// about 0.10000000149.
bool PlayerPrefsHelper::SetDouble(std::string_view key, double value) {
    if (enableEncryptionMode) {
        return Counted(WriteScrambled(key, engine::FormatValue(value, "R", engine::CultureInfo::Current())));
    }
    ForgetReported(key);
    return Counted(engine::PlayerPrefs::SetFloat(key, static_cast<float>(value)));
}

bool PlayerPrefsHelper::SetInt(std::string_view key, int32_t value) {
    if (enableEncryptionMode) {
        return Counted(WriteScrambled(key, engine::Format("{0}", value)));
    }
    ForgetReported(key);
    return Counted(engine::PlayerPrefs::SetInt(key, value));
}

// Ignores the encryption mode and writes an int entry under the plain key. GetInt looks under that
// key only while the mode is off.
bool PlayerPrefsHelper::SetPlainInt(std::string_view key, int32_t value) {
    ForgetReported(key);
    return Counted(engine::PlayerPrefs::SetInt(key, value));
}

// Both modes store 1 or 0, and GetBool accepts only 1 as true, so a stored 2 reads as false.
bool PlayerPrefsHelper::SetBool(std::string_view key, bool value) {
    if (enableEncryptionMode) {
        return Counted(WriteScrambled(key, value ? "1" : "0"));
    }
    ForgetReported(key);
    return Counted(engine::PlayerPrefs::SetInt(key, value ? 1 : 0));
}

// Goes through SetString, so the encryption mode and the failure count apply here too. Whatever
// UTC_FORMAT does not write is lost.
bool PlayerPrefsHelper::SetDateTime(std::string_view key, const engine::DateTime& value) {
    return SetString(key, value.Format(UTC_FORMAT));
}

// The text is stored as given, without checking that it is JSON.
bool PlayerPrefsHelper::SetObjectText(std::string_view key, std::string_view json) {
    return SetString(key, json);
}

std::string PlayerPrefsHelper::GetString(std::string_view key, std::string_view defaultValue) {
    auto text = TryGetString(key);
    return text ? std::move(*text) : std::string(defaultValue);
}

// Damage is reported only in encrypted mode; in plain mode a number entry under the key simply
// reads as missing.
std::optional<std::string> PlayerPrefsHelper::TryGetString(std::string_view key) {
    return enableEncryptionMode ? ReadScrambled(key) : ReadTextEntry(key);
}

// In encrypted mode the default covers only a missing or undecryptable entry; decrypted text that
// is no number gives 0.
float PlayerPrefsHelper::GetFloat(std::string_view key, float defaultValue) {
    if (!enableEncryptionMode) {
        return engine::PlayerPrefs::GetFloat(key, defaultValue);
    }
    const auto text = ReadScrambled(key);
    if (!text) {
        return defaultValue;
    }
    return engine::ParseFloat(*text, engine::CultureInfo::Current()).value_or(0.0F);
}

double PlayerPrefsHelper::GetDouble(std::string_view key, double defaultValue) {
    if (!enableEncryptionMode) {
        // The default passes through float as well, so even a missing key can return a slightly
        // different double than the one given.
        return engine::PlayerPrefs::GetFloat(key, static_cast<float>(defaultValue));
    }
    const auto text = ReadScrambled(key);
    if (!text) {
        return defaultValue;
    }
    const auto parsed = engine::ParseDouble(*text, engine::CultureInfo::Current());
    // Unlike GetFloat, unparsable text is reported and gives the default.
    if (!parsed) {
        ReportUnreadable(key, "no number");
        return defaultValue;
    }
    return *parsed;
}

int32_t PlayerPrefsHelper::GetInt(std::string_view key, int32_t defaultValue) {
    if (!enableEncryptionMode) {
        return engine::PlayerPrefs::GetInt(key, defaultValue);
    }
    const auto text = ReadScrambled(key);
    return text ? ParseStoredInt(*text) : defaultValue;
}

bool PlayerPrefsHelper::GetBool(std::string_view key, bool defaultValue) {
    if (!enableEncryptionMode) {
        return engine::PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
    }
    const auto text = ReadScrambled(key);
    return text ? ParseStoredInt(*text) == 1 : defaultValue;
}

engine::DateTime PlayerPrefsHelper::GetDateTime(std::string_view key, const engine::DateTime& defaultValue) {
    // The default is formatted like a stored value, so a missing entry takes the same parse and
    // comes back with only the precision of UTC_FORMAT.
    const std::string text = GetString(key, defaultValue.Format(UTC_FORMAT));
    const auto parsed = engine::DateTime::Parse(text);
    if (parsed) {
        return parsed->WithKind(engine::DateTime::DateTimeKind::Unspecified);
    }
    // Logged on each failing read, since this path does not use the reported-key set. The default
    // is returned here without the round trip through text.
    Debugger::LogError("GetDateTime parse error :: {0}", text);
    return defaultValue;
}

// A missing entry, a damaged one and a stored empty text all give the empty string; use
// TryGetString to tell an empty text from the others.
std::string PlayerPrefsHelper::GetObjectText(std::string_view key) {
    return TryGetString(key).value_or(std::string());
}

// Lets the code that parses a record report it under the same once-per-key rule as damage found
// here.
void PlayerPrefsHelper::ReportMalformedRecord(std::string_view key) {
    ReportUnreadable(key, "malformed JSON record");
}

void PlayerPrefsHelper::ReportUnusableNumber(std::string_view key, std::string_view reason) {
    ReportUnreadable(key, reason);
}

uint64_t PlayerPrefsHelper::WriteFailures() {
    return FailedWriteCount();
}

// Clearing the reported keys lets damage found later be logged again. Caches held by callers of
// the GetSet...Property methods are not touched and keep their values.
void PlayerPrefsHelper::DeleteAll() {
    ReportedKeys().clear();
    engine::PlayerPrefs::DeleteAll();
}

// A given value is written and cached; without one, the cache answers, and the store is read only
// while the cache is empty. The range applies to that read alone: with range 0..1 and default 0.5,
// a stored 3 is reported and 0.5 is cached.
float PlayerPrefsHelper::GetSetFloatProperty(std::optional<float>& cache, std::string_view playerPrefKey,
                                             std::optional<float> value, float defaultValue, Range<float> range) {
    if (value) {
        SetFloat(playerPrefKey, *value);
        // Cached even when the write is refused; the refusal shows only in WriteFailures.
        cache = value;
    } else if (!cache) {
        cache = Usable(playerPrefKey, GetFloat(playerPrefKey, defaultValue), defaultValue, range);
    }
    return *cache;
}

double PlayerPrefsHelper::GetSetDoubleProperty(std::optional<double>& cache, std::string_view playerPrefKey,
                                               std::optional<double> value, double defaultValue,
                                               Range<double> range) {
    if (value) {
        SetDouble(playerPrefKey, *value);
        // The cache keeps the full double, while a later read of a plain entry returns it rounded
        // to float.
        cache = value;
    } else if (!cache) {
        cache = Usable(playerPrefKey, GetDouble(playerPrefKey, defaultValue), defaultValue, range);
    }
    return *cache;
}

int32_t PlayerPrefsHelper::GetSetIntProperty(std::optional<int32_t>& cache, std::string_view playerPrefKey,
                                             std::optional<int32_t> value, int32_t defaultValue,
                                             Range<int32_t> range) {
    if (value) {
        SetInt(playerPrefKey, *value);
        cache = value;
    } else if (!cache) {
        // Once cached, the fallback is final for this cache: later changes to the stored entry are
        // not seen until the caller empties it.
        cache = Usable(playerPrefKey, GetInt(playerPrefKey, defaultValue), defaultValue, range);
    }
    return *cache;
}

bool PlayerPrefsHelper::GetSetBoolProperty(std::optional<bool>& cache, std::string_view playerPrefKey,
                                           std::optional<bool> value, bool defaultValue) {
    if (value) {
        SetBool(playerPrefKey, *value);
        cache = value;
    } else if (!cache) {
        // Any stored value already reads as true or false, so no range check is needed.
        cache = GetBool(playerPrefKey, defaultValue);
    }
    return *cache;
}

std::optional<std::string> PlayerPrefsHelper::GetSetStringProperty(std::optional<std::string>& cache,
                                                                   std::string_view playerPrefKey,
                                                                   std::optional<std::string> value,
                                                                   std::optional<std::string> defaultValue) {
    if (value) {
        SetString(playerPrefKey, *value);
        // Moved only after SetString has read the text; the order matters.
        cache = std::move(value);
    } else if (!cache) {
        auto stored = TryGetString(playerPrefKey);
        // With neither an entry nor a default the cache stays empty, so the result is nullopt and
        // the next call asks the store again.
        cache = stored ? std::move(stored) : std::move(defaultValue);
    }
    return cache;
}

engine::DateTime PlayerPrefsHelper::GetSetDateTimeProperty(std::optional<engine::DateTime>& cache,
                                                           std::string_view playerPrefKey,
                                                           std::optional<engine::DateTime> value,
                                                           std::optional<engine::DateTime> defaultValue) {
    // Only the default is clamped; a value passed in is stored and cached as given. Without a
    // default, the helper's minimum date stands in, so the result is never empty.
    const engine::DateTime effectiveDefault =
        defaultValue ? SystemHelper::Clamp(*defaultValue) : SystemHelper::minDateTime();
    if (value) {
        SetDateTime(playerPrefKey, *value);
        // The cache keeps the value exactly as passed, whereas a fresh read returns what
        // UTC_FORMAT preserved, with its kind set to Unspecified.
        cache = value;
    } else if (!cache) {
        cache = GetDateTime(playerPrefKey, effectiveDefault);
    }
    return *cache;
}

}  // namespace game
