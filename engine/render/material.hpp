#pragma once

#include <memory>
#include <string>

#include "engine/math/color.hpp"
#include "engine/math/rect.hpp"
#include "engine/render/texture.hpp"

namespace engine {

/// How a surface looks: a colour times an optional texture (or an atlas rectangle of it),
/// lit by the sun and ambient light or drawn unlit. Renderers sharing one Material (and one
/// Mesh) are drawn together in one instanced call.
class Material {
public:
    /// A new lit or unlit material of one colour.
    static std::shared_ptr<Material> Create(Color color = Color::white, bool lit = true,
                                            std::string name = "Material");

    /// Label for logs and tools.
    std::string name;
    /// Tint multiplied with the texture and the vertex colours. Alpha 1 draws opaque; below 1 the
    /// surface is see-through: drawn after the opaque scene, back to front with the particles
    /// and glows, blended by this alpha and without writing depth.
    Color color = Color::white;

    /// True when `color.a` is below 1 (see `color`).
    [[nodiscard]] bool IsTransparent() const noexcept { return color.a < 1.0f; }
    /// Texture sampled with the mesh uvs; nullptr = plain white.
    std::shared_ptr<Texture> texture;
    /// Part of the texture the mesh uvs 0..1 map to (texture coordinates 0..1), for atlases.
    Rect atlasRect{0.0f, 0.0f, 1.0f, 1.0f};
    /// True: sun, ambient and shadows apply; false: colour as is (fog still applies).
    bool lit = true;
};

}  // namespace engine
