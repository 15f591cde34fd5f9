#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

/// The directional sun: parallel light along its object's forward (+Z) axis.
class Light final : public Behaviour {
public:
    /// The first enabled light, or nullptr (the scene is then lit by ambient light only).
    static Light* Sun();

    /// Unit direction the light travels in (world).
    [[nodiscard]] Vector3 Direction() const;

    void OnEnable() override;
    void OnDisable() override;

    /// Light colour.
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    /// Multiplier on colour, ≥ 0.
    float intensity = 1.0f;
    /// Casts shadows (also needs RenderSettings::shadows).
    bool shadows = true;
    /// How dark a full shadow is, 0 (none) .. 1 (only ambient light).
    float shadowStrength = 0.75f;
};

}  // namespace engine
