#pragma once

#include <optional>
#include <string>

namespace game {

/// The application's build information and its render switches.
///
/// The render switches pass straight to the engine's scene-wide render settings, which the
/// renderer reads each frame: `fog`, the sun's shadows (`shadows()` keeps the shadow type asked
/// for), mipmapped sampling of scene textures and the light effects (glows and smoke).
/// Nothing is persisted here (the graphics options keep their own records).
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
    /// With a value: scene textures sample their mipmaps (true) or their base level only.
    /// Returns the switch (default on).
    static bool mipmaps(std::optional<bool> value = std::nullopt);
    /// With a value: glow sprites and particle effects are drawn or not. Returns the switch
    /// (default on).
    static bool effects(std::optional<bool> value = std::nullopt);

    /// When the on-screen driving buttons are drawn.
    enum class TouchControls {
        /// From the first touch on (a desktop player never sees them).
        OnceTouched = 0,
        Always = 1,
        Never = 2,
    };
    /// Applies the on-screen buttons option (the "touchControls" record's value, 0..2; others
    /// count as OnceTouched). Keys and gamepads drive either way.
    static void SetTouchControls(TouchControls mode);

    /// Render switches back to their defaults (engine restarts and tests).
    static void Reset();

private:
    static inline LightShadows shadows_ = LightShadows::Hard;
};

}  // namespace game
