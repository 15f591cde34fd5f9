#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/math/color.hpp"
#include "engine/render/texture.hpp"

namespace engine {

/// A camera-facing glow added onto the image (lens flares of brake, police and street lights).
/// Drawn after the opaque scene, depth-tested but not depth-written, so buildings hide it.
class GlowSprite final : public Behaviour {
public:
    /// Every enabled glow sprite on an active object.
    static const std::vector<GlowSprite*>& All();
    /// The shared soft radial glow texture used when `texture` is null.
    static std::shared_ptr<Texture> DefaultTexture();

    void OnEnable() override;
    void OnDisable() override;

    /// Glow colour (alpha scales it too).
    Color color{1.0f, 0.9f, 0.6f, 1.0f};
    /// Edge length of the quad in metres.
    float size = 1.0f;
    /// Multiplier on the added light, ≥ 0 (0 = invisible).
    float brightness = 1.0f;
    /// Optional texture; nullptr = DefaultTexture().
    std::shared_ptr<Texture> texture;
};

}  // namespace engine
