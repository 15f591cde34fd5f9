/*
 * Builds and clips small convex outlines held in a fixed array. The inner-side tests all read the
 * sign of one cross product, so they depend on corners running counter-clockwise; FromRect lists
 * them that way and FromQuad reverses them when needed. Contains and Intersection first reject
 * empty polygons, then hand upright rectangles to Rect, and only turned shapes reach the
 * edge-by-edge work.
 */
#include "engine/math/convex_polygon_2d.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Twice the signed area: positive when counter-clockwise.
float DoubleArea(const ConvexPolygon2D& polygon) {
    float area = 0.0f;
    for (int i = 0; i < polygon.size(); ++i) {
        area += Cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    }
    return area;
}

}  // namespace

ConvexPolygon2D ConvexPolygon2D::FromRect(const Rect& rect) {
    ConvexPolygon2D polygon;
    polygon.Push({rect.xMin(), rect.yMin()});
    polygon.Push({rect.xMax(), rect.yMin()});
    polygon.Push({rect.xMax(), rect.yMax()});
    polygon.Push({rect.xMin(), rect.yMax()});
    return polygon;
}

ConvexPolygon2D ConvexPolygon2D::FromQuad(const Vector2 (&corners)[4]) {
    ConvexPolygon2D polygon;
    for (const Vector2& c : corners) {
        polygon.Push(c);
    }
    // A negative area means the corners came in clockwise. Only the first count_ slots are
    // reversed, as the rest of the array holds no corners.
    if (DoubleArea(polygon) < 0.0f) {
        std::reverse(polygon.points_.begin(), polygon.points_.begin() + polygon.count_);
    }
    return polygon;
}

void ConvexPolygon2D::Push(Vector2 p) {
    if (count_ < kMaxVertices) {
        points_[static_cast<std::size_t>(count_++)] = p;
    }
}

// Clockwise corners give a negative area, so such a polygon counts as empty too.
bool ConvexPolygon2D::Empty() const { return count_ < 3 || DoubleArea(*this) <= 0.0f; }

Rect ConvexPolygon2D::Bounds() const {
    if (count_ == 0) {
        return {};
    }
    Vector2 lo = points_[0];
    Vector2 hi = points_[0];
    for (int i = 1; i < count_; ++i) {
        lo = {std::min(lo.x, (*this)[i].x), std::min(lo.y, (*this)[i].y)};
        hi = {std::max(hi.x, (*this)[i].x), std::max(hi.y, (*this)[i].y)};
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

bool ConvexPolygon2D::IsAxisAligned() const {
    for (int i = 0; i < count_; ++i) {
        const Vector2 d = (*this)[(i + 1) % count_] - (*this)[i];
        if (d.x != 0.0f && d.y != 0.0f) {
            return false;
        }
    }
    return true;
}

float ConvexPolygon2D::EdgeSide(int edge, Vector2 p) const {
    const Vector2 a = (*this)[edge];
    const Vector2 b = (*this)[(edge + 1) % count_];
    // For the edge (0,0) to (2,0) and p = (1,3) this is 2 * 3 - 0 * 1 = 6: edge length 2 times
    // distance 3.
    return Cross(b - a, p - a);
}

bool ConvexPolygon2D::Contains(Vector2 p) const {
    if (Empty()) {
        return false;
    }
    if (IsAxisAligned()) {
        return Bounds().Contains(p);
    }
    for (int i = 0; i < count_; ++i) {
        if (EdgeSide(i, p) < 0.0f) {
            return false;
        }
    }
    return true;
}

ConvexPolygon2D ConvexPolygon2D::Intersection(const ConvexPolygon2D& other) const {
    if (Empty() || other.Empty()) {
        return {};
    }
    if (IsAxisAligned() && other.IsAxisAligned()) {
        return FromRect(Bounds().Intersection(other.Bounds()));
    }
    // Sutherland-Hodgman: this polygon cut by each edge of `other` in turn.
    ConvexPolygon2D result = *this;
    for (int e = 0; e < other.count_ && result.count_ > 0; ++e) {
        // Each pass rebuilds result from the corners the previous edge left, so it needs its own
        // copy to read.
        const ConvexPolygon2D input = result;
        result.count_ = 0;
        for (int i = 0; i < input.count_; ++i) {
            const Vector2 a = input[i];
            const Vector2 b = input[(i + 1) % input.count_];
            const float sa = other.EdgeSide(e, a);
            const float sb = other.EdgeSide(e, b);
            if (sa >= 0.0f) {
                result.Push(a);
            }
            if ((sa >= 0.0f) != (sb >= 0.0f)) {
                // The edge crosses the cutting line here. With sa = 3 and sb = -1 the point lies 3
                // / 4 of the way from a to b. The signs differ, so the divisor is positive.
                result.Push(a + (b - a) * (sa / (sa - sb)));
            }
        }
    }
    return result.count_ >= 3 ? result : ConvexPolygon2D{};
}

}  // namespace engine
