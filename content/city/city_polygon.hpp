#pragma once

#include "engine/math/vector2.hpp"

#include <vector>

namespace content {

/// A convex polygon in the ground plane (x → world X, y → world Z, metres), counter-clockwise
/// seen from above, with the few set operations the city's lots need.
struct CityPolygon {
    /// Corners in counter-clockwise order (x, z).
    std::vector<engine::Vector2> points;

    /// The axis-aligned rectangle [minX, maxX] × [minZ, maxZ].
    static CityPolygon Rectangle(float minX, float minZ, float maxX, float maxZ);
    /// The rectangle of a road: centre line a → b, full width `width`.
    static CityPolygon Strip(engine::Vector2 a, engine::Vector2 b, float width);

    /// Area in square metres (0 for fewer than three corners).
    [[nodiscard]] float Area() const;
    /// True when `p` lies inside or on the border (within `margin` metres outside counts too).
    [[nodiscard]] bool Contains(engine::Vector2 p, float margin = 0.0f) const;
    /// True when the interiors of two convex polygons overlap (separating-axis test).
    [[nodiscard]] bool Overlaps(const CityPolygon& other) const;
    /// The part left of the directed line a → b (counter-clockwise side).
    [[nodiscard]] CityPolygon ClipLeftOf(engine::Vector2 a, engine::Vector2 b) const;
    /// This polygon minus the convex `cut`, as disjoint convex pieces (slivers under
    /// `minArea` square metres dropped).
    [[nodiscard]] std::vector<CityPolygon> Subtract(const CityPolygon& cut, float minArea) const;
    /// Shrinks every edge inwards by `distance` metres (empty when nothing is left).
    [[nodiscard]] CityPolygon Inset(float distance) const;
};

}  // namespace content
