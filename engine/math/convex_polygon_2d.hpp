#pragma once

#include <array>

#include "engine/math/rect.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

/// A convex polygon of at most kMaxVertices corners, counter-clockwise, in the caller's 2D space
/// (screen pixels or canvas units, y up). UI clip regions: an axis-aligned mask is a rectangle,
/// a turned one a turned rectangle, nested masks their intersection. Fixed capacity, so copying
/// one allocates nothing.
class ConvexPolygon2D {
public:
    /// Most corners kept; an intersection that would need more keeps the first ones.
    static constexpr int kMaxVertices = 16;

    /// The empty polygon (no corners, contains nothing).
    ConvexPolygon2D() = default;
    /// The rectangle `rect` (corners counter-clockwise from its minimum).
    static ConvexPolygon2D FromRect(const Rect& rect);
    /// A quadrilateral from four corners in either winding (made counter-clockwise).
    static ConvexPolygon2D FromQuad(const Vector2 (&corners)[4]);

    /// Number of corners, 0..kMaxVertices.
    [[nodiscard]] int size() const noexcept { return count_; }
    /// Corner `i`, 0..size()-1.
    [[nodiscard]] Vector2 operator[](int i) const { return points_[static_cast<std::size_t>(i)]; }
    /// True when it has fewer than three corners or no area.
    [[nodiscard]] bool Empty() const;
    /// The smallest axis-aligned rectangle holding every corner (zero-sized when empty).
    [[nodiscard]] Rect Bounds() const;
    /// True when every edge runs along an axis (then the polygon is its Bounds()).
    [[nodiscard]] bool IsAxisAligned() const;
    /// True when `p` lies inside. Axis-aligned polygons use Rect::Contains (lower and left
    /// edges inside, upper and right outside); turned ones count every edge as inside.
    [[nodiscard]] bool Contains(Vector2 p) const;
    /// The shared part of two convex polygons (empty when they do not overlap).
    [[nodiscard]] ConvexPolygon2D Intersection(const ConvexPolygon2D& other) const;
    /// Signed distance-like value of `p` against edge `edge` (corner edge to edge+1): ≥ 0 on
    /// the inner side, scaled by the edge's length.
    [[nodiscard]] float EdgeSide(int edge, Vector2 p) const;

private:
    void Push(Vector2 p);

    std::array<Vector2, kMaxVertices> points_{};
    int count_ = 0;
};

}  // namespace engine
