#pragma once

#include <memory>

#include "engine/ui/graphic.hpp"

namespace engine {

struct Sprite;

/// A sprite (or plain colour when there is none) drawn simple, nine-sliced or filled.
///
/// Filled images show `fillAmount` of the rectangle: Horizontal from the left (origin 0) or
/// right (1), Vertical from the bottom (0) or top (1), Radial360 sweeping around the centre
/// from the bottom (0), right (1), top (2) or left (3), clockwise unless `fillClockwise` is
/// false. A radial fill is emitted as one polygon fan around the centre whose edge point
/// moves at a steady rate along the rectangle's border, so the covered area is exactly
/// `fillAmount` of the rectangle (and a quarter from an edge centre is one quadrant).
class Image : public Graphic {
public:
    /// How the sprite covers the rectangle.
    enum class Type { Simple, Sliced, Filled };
    /// Fill direction of Type::Filled.
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    /// The sprite; nullptr draws the plain colour.
    std::shared_ptr<Sprite> sprite;
    /// Drawing mode (default Simple).
    Type type = Type::Simple;
    /// Fill direction for Type::Filled.
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Fill start: 0/1 for Horizontal (left/right) and Vertical (bottom/top), 0..3 for
    /// Radial360 (bottom, right, top, left).
    int fillOrigin = 0;
    /// Visible fraction for Type::Filled, 0..1.
    float fillAmount = 1.0f;
    /// Radial sweep direction.
    bool fillClockwise = true;
    /// Simple and Filled: keep the sprite's aspect ratio, centred in the rectangle.
    bool preserveAspect = false;
    /// Sliced: draw the centre cell.
    bool fillCenter = true;

protected:
    void OnPopulate(DrawList2D& list, const DrawContext& context) const override;

private:
    void PopulateSimple(DrawList2D& list, const DrawContext& context, const Rect& local) const;
    void PopulateSliced(DrawList2D& list, const DrawContext& context, const Rect& local) const;
    void PopulateLinearFill(DrawList2D& list, const DrawContext& context, const Rect& local) const;
    void PopulateRadialFill(DrawList2D& list, const DrawContext& context, const Rect& local) const;
    [[nodiscard]] Rect SpriteUv() const;
    [[nodiscard]] Rect AspectFitted(const Rect& local) const;
};

}  // namespace engine
