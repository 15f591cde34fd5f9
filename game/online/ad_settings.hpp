#pragma once

#include "engine/core/event.hpp"

#include <optional>

namespace game {

/// The player's switch for advertisements, kept in the preference store under "adsEnabled"
/// (default on). Off, no ad is created, loaded or shown and the rewarded-video buttons have
/// nothing to offer. Main thread only.
class AdSettings {
public:
    AdSettings() = delete;

    /// The store key of the switch.
    static constexpr const char* PP_KEY = "adsEnabled";

    /// Raised with the new value when the switch changes.
    static inline engine::Event<bool> onChanged;

    /// With a value: stores it (raising onChanged on a change). Returns the switch.
    static bool adsEnabled(std::optional<bool> value = std::nullopt);
};

}  // namespace game
