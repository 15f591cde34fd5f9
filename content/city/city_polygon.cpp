/*
 * Geometry on convex, counter-clockwise polygons, built almost entirely on one signed side test:
 * positive means left of a directed edge, which is the inside. Contains checks that sign for each
 * edge, ClipLeftOf cuts by it, and Subtract and Inset are chains of such clips. Clockwise or
 * concave input breaks these methods, since left would no longer mean inside; Area alone accepts
 * either winding.
 */
#include "content/city/city_polygon.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace content {
namespace {

using engine::Vector2;

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Positive when p lies left of a → b.
float Side(Vector2 a, Vector2 b, Vector2 p) {
    // The value is the distance from the line times the length of a → b. For a = (0, 0), b = (4,
    // 0), p = (1, 2) it is 8, so p lies 8 / 4 = 2 m to the left.
    return Cross(b - a, p - a);
}

void Project(const CityPolygon& polygon, Vector2 axis, float& min, float& max) {
    min = std::numeric_limits<float>::infinity();
    max = -min;
    for (const Vector2 p : polygon.points) {
        const float d = Vector2::Dot(p, axis);
        min = std::min(min, d);
        max = std::max(max, d);
    }
}

// Tests only the edge normals of a, so a false result proves nothing until the call is repeated
// with the polygons swapped.
bool SeparatedAlongEdges(const CityPolygon& a, const CityPolygon& b) {
    constexpr float kTouch = 1e-3f;
    const std::size_t n = a.points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 edge = a.points[(i + 1) % n] - a.points[i];
        const Vector2 axis = Vector2::Perpendicular(edge).Normalized();
        float minA = 0.0f;
        float maxA = 0.0f;
        float minB = 0.0f;
        float maxB = 0.0f;
        Project(a, axis, minA, maxA);
        Project(b, axis, minB, maxB);
        // The 1 mm tolerance makes neighbours that share a border count as apart: 0..10 and 10..20
        // are separated because 10 <= 10.001.
        if (maxA <= minB + kTouch || maxB <= minA + kTouch) {
            return true;
        }
    }
    return false;
}

}  // namespace

CityPolygon CityPolygon::Rectangle(float minX, float minZ, float maxX, float maxZ) {
    return CityPolygon{{{minX, minZ}, {maxX, minZ}, {maxX, maxZ}, {minX, maxZ}}};
}

// Ends flush with a and b. From (0, 0) to (10, 0) with width 4 the corners are (0, -2), (10, -2),
// (10, 2), (0, 2).
CityPolygon CityPolygon::Strip(Vector2 a, Vector2 b, float width) {
    const Vector2 along = (b - a).Normalized();
    const Vector2 side = Vector2::Perpendicular(along) * (width * 0.5f);
    // Perpendicular turns counter-clockwise, so a - side, b - side, b + side, a + side is CCW.
    return CityPolygon{{a - side, b - side, b + side, a + side}};
}

float CityPolygon::Area() const {
    float twice = 0.0f;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        twice += Cross(points[i], points[(i + 1) % n]);
    }
    return n < 3 ? 0.0f : std::fabs(twice) * 0.5f;
}

bool CityPolygon::Contains(Vector2 p, float margin) const {
    const std::size_t n = points.size();
    if (n < 3) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 a = points[i];
        const Vector2 b = points[(i + 1) % n];
        const float length = (b - a).Magnitude();
        // Dividing by the length turns the side value into metres. The margin applies to each edge
        // line separately, so it reaches further than its value diagonally off a corner. Repeated
        // corners form edges without direction and are skipped.
        if (length > 0.0f && Side(a, b, p) / length < -margin) {
            return false;
        }
    }
    return true;
}

bool CityPolygon::Overlaps(const CityPolygon& other) const {
    if (points.size() < 3 || other.points.size() < 3) {
        return false;
    }
    return !SeparatedAlongEdges(*this, other) && !SeparatedAlongEdges(other, *this);
}

CityPolygon CityPolygon::ClipLeftOf(Vector2 a, Vector2 b) const {
    CityPolygon clipped;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 p = points[i];
        const Vector2 q = points[(i + 1) % n];
        const float sp = Side(a, b, p);
        const float sq = Side(a, b, q);
        if (sp >= 0.0f) {
            clipped.points.push_back(p);
        }
        if ((sp >= 0.0f) != (sq >= 0.0f)) {
            // The signs differ here, so sp - sq cannot be zero. With sp = 3 and sq = -1 the cut
            // lies 3 / 4 of the way from p to q.
            clipped.points.push_back(p + (q - p) * (sp / (sp - sq)));
        }
    }
    return clipped;
}

std::vector<CityPolygon> CityPolygon::Subtract(const CityPolygon& cut, float minArea) const {
    if (!Overlaps(cut)) {
        // Returned whole, even when smaller than minArea.
        return {*this};
    }
    // Piece i: outside cut edge i and inside every earlier edge; the pieces are disjoint.
    std::vector<CityPolygon> pieces;
    CityPolygon rest = *this;
    const std::size_t n = cut.points.size();
    for (std::size_t i = 0; i < n && rest.points.size() >= 3; ++i) {
        const Vector2 a = cut.points[i];
        const Vector2 b = cut.points[(i + 1) % n];
        // Swapping a and b keeps the part outside this cut edge. Cutting the square 3..7 out of
        // 0..10 gives pieces of 30, 21, 21 and 12, which is 100 - 16. What remains in rest at the
        // end is the overlap and is dropped.
        CityPolygon outside = rest.ClipLeftOf(b, a);
        if (outside.Area() >= minArea) {
            pieces.push_back(std::move(outside));
        }
        rest = rest.ClipLeftOf(a, b);
    }
    return pieces;
}

CityPolygon CityPolygon::Inset(float distance) const {
    CityPolygon inset = *this;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n && inset.points.size() >= 3; ++i) {
        // Edges come from the original polygon, not the shrinking one, so each is moved inwards
        // exactly once. A 10 × 6 rectangle inset by 2 becomes 6 × 2; inset by 4 it is empty.
        const Vector2 a = points[i];
        const Vector2 b = points[(i + 1) % n];
        const Vector2 shift = Vector2::Perpendicular((b - a).Normalized()) * distance;
        inset = inset.ClipLeftOf(a + shift, b + shift);
    }
    if (inset.points.size() < 3) {
        inset.points.clear();
    }
    return inset;
}

}  // namespace content
