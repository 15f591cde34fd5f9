#pragma once

#include <memory>

#include "engine/math/rect.hpp"
#include "engine/math/vector4.hpp"
#include "engine/render/texture.hpp"

namespace engine {

/// A rectangle of a texture drawn as an image, optionally nine-sliced.
struct Sprite {
    /// The texture holding the pixels (never null for a sprite made by Create).
    std::shared_ptr<Texture> texture;
    /// Area in texture pixels, origin bottom-left.
    Rect rect;
    /// Slice borders in pixels: x = left, y = bottom, z = right, w = top (all 0 = not sliced).
    Vector4 border;

    /// A sprite over `rect` of `texture` (a null texture becomes the white texture).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect);
    /// The sprite's rect in texture coordinates 0..1.
    [[nodiscard]] Rect UvRect() const;
};

}  // namespace engine
