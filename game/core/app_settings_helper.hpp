#pragma once

#include <optional>
#include <string>

namespace game {

/// The application's build information and its render switches.
///
/// The render switches are kept here as settings until the engine has a renderer with lights:
/// `fog` is the scene-wide fog switch and `shadows()` the shadow type every light of the loaded
/// scenes casts. A renderer reads both each frame; nothing is persisted here (the graphics
/// options keep their own records).
class AppSettingsHelper {
public:
    AppSettingsHelper() = delete;

    /// Shadow type of a light.
    enum class LightShadows {
        None = 0,
        Hard = 1,
        Soft = 2,
    };

    /// Product name as the engine reports it ("Sirenline").
    static std::string productName();
    /// Package identifier as the engine reports it (builds the store links).
    static std::string identifier();
    /// Version string as the engine reports it.
    static std::string version();

    /// With a value: switches scene-wide fog on or off. Returns the switch (default on).
    static bool fog(std::optional<bool> value = std::nullopt);
    /// Every light casts `lightShadows` when `value` is true and no shadows when it is false.
    static void SetShadows(bool value, LightShadows lightShadows);
    /// The shadow type lights cast now (default Hard).
    static LightShadows shadows();

    /// Render switches back to their defaults (engine restarts and tests).
    static void Reset();

private:
    static inline bool fog_ = true;
    static inline LightShadows shadows_ = LightShadows::Hard;
};

}  // namespace game
