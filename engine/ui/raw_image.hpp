#pragma once

#include <memory>

#include "engine/math/rect.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

class Texture;

/// A whole texture (or a part of it given by `uvRect`) stretched over the rectangle.
class RawImage final : public Graphic {
public:
    /// The texture; nullptr draws the plain colour.
    std::shared_ptr<Texture> texture;
    /// Part of the texture shown, 0..1 on each axis (may exceed 1 to repeat).
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

protected:
    void OnPopulate(DrawList2D& list, const DrawContext& context) const override;
};

}  // namespace engine
