#pragma once

#include <algorithm>

#include "engine/math/vector2.hpp"

namespace engine {

/// Axis-aligned 2D rectangle: position of its minimum corner and its size (units of the
/// caller's space: screen pixels or canvas units, origin bottom-left, y up).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}

    /// The rectangle spanning two corners given by their minimum and maximum coordinates.
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    [[nodiscard]] constexpr float xMin() const { return x; }
    [[nodiscard]] constexpr float yMin() const { return y; }
    [[nodiscard]] constexpr float xMax() const { return x + width; }
    [[nodiscard]] constexpr float yMax() const { return y + height; }
    [[nodiscard]] constexpr Vector2 position() const { return {x, y}; }
    [[nodiscard]] constexpr Vector2 size() const { return {width, height}; }
    [[nodiscard]] constexpr Vector2 min() const { return {x, y}; }
    [[nodiscard]] constexpr Vector2 max() const { return {x + width, y + height}; }
    [[nodiscard]] constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    /// True when `p` lies inside or on the lower/left edges (upper/right edges are outside).
    [[nodiscard]] constexpr bool Contains(Vector2 p) const {
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    /// True when the two rectangles share some area.
    [[nodiscard]] constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    /// The shared area of two rectangles; zero-sized when they do not overlap.
    [[nodiscard]] Rect Intersection(const Rect& o) const {
        const float x0 = std::max(xMin(), o.xMin());
        const float y0 = std::max(yMin(), o.yMin());
        const float x1 = std::max(x0, std::min(xMax(), o.xMax()));
        const float y1 = std::max(y0, std::min(yMax(), o.yMax()));
        return MinMaxRect(x0, y0, x1, y1);
    }
    /// Maps `normalized` (0..1 across each axis) to a point of the rectangle.
    [[nodiscard]] constexpr Vector2 NormalizedToPoint(Vector2 normalized) const {
        return {x + width * normalized.x, y + height * normalized.y};
    }
    /// Maps a point to 0..1 across each axis (unclamped); a zero-sized axis gives 0.
    [[nodiscard]] constexpr Vector2 PointToNormalized(Vector2 p) const {
        return {width != 0.0f ? (p.x - x) / width : 0.0f, height != 0.0f ? (p.y - y) / height : 0.0f};
    }

    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
