#pragma once

#include "engine/prefs/prefs_store.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// Process-wide preferences the game reads and writes, over the store installed with `Use`.
/// Without one, an in-memory store is made on first use (logged): nothing then survives exit.
/// Thread-safe; each call forwards to the matching `PrefsStore` method.
class PlayerPrefs {
public:
    /// Installs `store` as the current store (closing the previous one); nullptr uninstalls it.
    static void Use(std::unique_ptr<PrefsStore> store);
    /// The current store; valid until the next `Use`.
    static PrefsStore& Store();

    /// Stores an integer; false (logged) when the write failed.
    static bool SetInt(std::string_view key, std::int32_t value);
    /// Stores a float exactly; false for NaN or a failed write.
    static bool SetFloat(std::string_view key, float value);
    /// Stores UTF-8 text; false (logged) when the write failed.
    static bool SetString(std::string_view key, std::string_view utf8);
    /// Integer under `key`, or `defaultValue` when missing or of another kind.
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    /// Float under `key`, or `defaultValue` when missing or of another kind.
    static float GetFloat(std::string_view key, float defaultValue = 0.0F);
    /// Text under `key`, or `defaultValue` when missing or of another kind.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    /// True when an entry of any kind is stored under `key`.
    static bool HasKey(std::string_view key);
    /// Removes the entry under `key`, if any.
    static void DeleteKey(std::string_view key);
    /// Removes every entry.
    static void DeleteAll();
    /// Kept for callers that save explicitly; every set is committed already.
    static void Save();
};

}  // namespace engine
