#pragma once

#include "engine/text/text_format.hpp"
#include "game/persistence/player_prefs_helper.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// Base of a record object: one instance per T (T derives from PlayerPrefsObjectBase<T> and is
/// default-constructible), holding the caches of its records. Main thread only.
template <class T>
class PlayerPrefsObjectBase {
public:
    virtual ~PlayerPrefsObjectBase() = default;

    /// The one record object, created with T's default constructor on first use.
    static T& instance() {
        auto& slot = Slot();
        if (!slot) {
            slot = std::make_unique<T>();
        }
        return *slot;
    }

    /// Replaces the instance with a new one, dropping every cached value.
    static void Reset() { Slot() = std::make_unique<T>(); }

    /// The instance's GetFormattedPrefix().
    static std::optional<std::string> prefix() { return instance().GetFormattedPrefix(); }

    /// Prefix put before every key of this object; none by default.
    virtual std::optional<std::string> GetFormattedPrefix() const { return std::string(); }

    /// `rawKey` unchanged when the prefix is null or empty, else "{prefix}_{rawKey}".
    static std::string FormatKey(std::string_view rawKey) {
        const auto keyPrefix = prefix();
        if (!keyPrefix || keyPrefix->empty()) {
            return std::string(rawKey);
        }
        return engine::Format("{0}_{1}", *keyPrefix, rawKey);
    }

    /// Empties the whole preference store (every entry, scrambled or plain).
    static void DeleteAll() { PlayerPrefsHelper::DeleteAll(); }

protected:
    PlayerPrefsObjectBase() = default;

private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> object;
        return object;
    }
};

}  // namespace game
