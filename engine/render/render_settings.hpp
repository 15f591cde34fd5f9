#pragma once

#include "engine/math/color.hpp"

namespace engine {

/// Scene-wide look: fog, ambient light, shadows and sky. Static, main thread; `Reset()` restores
/// the defaults (tests, scene changes).
class RenderSettings {
public:
    /// How fog thickens with distance.
    enum class FogMode { Linear, Exponential, ExponentialSquared };
    /// What a camera with ClearFlags::Skybox shows behind the scene.
    enum class SkyMode { Gradient, Procedural };

    /// Fog on or off.
    static inline bool fog = true;
    /// Fog curve.
    static inline FogMode fogMode = FogMode::Linear;
    /// Colour distant surfaces fade to.
    static inline Color fogColor{0.68f, 0.76f, 0.85f, 1.0f};
    /// Linear fog: view depth in metres where fog starts.
    static inline float fogStartDistance = 60.0f;
    /// Linear fog: view depth in metres where fog is complete.
    static inline float fogEndDistance = 400.0f;
    /// Exponential fog density per metre, ≥ 0.
    static inline float fogDensity = 0.01f;

    /// Light reaching every surface regardless of the sun.
    static inline Color ambientLight{0.38f, 0.4f, 0.46f, 1.0f};

    /// Sun shadows on or off.
    static inline bool shadows = true;
    /// Metres from the camera covered by the shadow map.
    static inline float shadowDistance = 120.0f;
    /// Shadow map edge in texels (power of two, 256..4096).
    static inline int shadowResolution = 1024;

    /// Scene textures with a mip chain sample it (off: their base level only, sharper and
    /// shimmering in the distance). UI textures always use theirs.
    static inline bool mipmaps = true;
    /// Glow sprites (lights, flares) and particles (smoke) are drawn; the sky is drawn either way.
    static inline bool effects = true;

    /// Sky look for ClearFlags::Skybox cameras.
    static inline SkyMode skyMode = SkyMode::Gradient;
    /// Sky colour straight up.
    static inline Color skyTopColor{0.22f, 0.42f, 0.78f, 1.0f};
    /// Sky colour at the horizon.
    static inline Color skyHorizonColor{0.7f, 0.8f, 0.92f, 1.0f};
    /// Colour below the horizon.
    static inline Color skyGroundColor{0.35f, 0.34f, 0.32f, 1.0f};

    /// Restores every default.
    static void Reset();
};

}  // namespace engine
