#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/ray.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

/// An axis-aligned box given by its center and half sizes (extents), world units. Faces are
/// inclusive: points on the surface are contained and touching boxes intersect.
struct Bounds {
  Vector3 center;
  Vector3 extents;

  /// An empty box at the origin.
  constexpr Bounds() = default;
  /// A box around center with full edge lengths size.
  constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

  /// Full edge lengths.
  constexpr Vector3 Size() const { return extents * 2.0f; }
  /// Corner with the smallest coordinates.
  constexpr Vector3 Min() const { return center - extents; }
  /// Corner with the largest coordinates.
  constexpr Vector3 Max() const { return center + extents; }
  /// Re-places the box between two corners (min must not exceed max on any axis).
  constexpr void SetMinMax(Vector3 min, Vector3 max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
  }
  /// True when point is inside or on the surface.
  constexpr bool Contains(Vector3 point) const {
    const Vector3 lo = Min();
    const Vector3 hi = Max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y &&
           point.z >= lo.z && point.z <= hi.z;
  }
  /// Grows the box to include point.
  constexpr void Encapsulate(Vector3 point) {
    SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
  }
  /// Grows the box to include another box.
  constexpr void Encapsulate(const Bounds& b) {
    SetMinMax(Vector3::Min(Min(), b.Min()), Vector3::Max(Max(), b.Max()));
  }
  /// Grows every edge length by amount (the box gains amount / 2 on each face).
  constexpr void Expand(float amount) { extents += Vector3{amount, amount, amount} * 0.5f; }
  /// Grows the edge lengths per axis by amount.
  constexpr void Expand(Vector3 amount) { extents += amount * 0.5f; }
  /// True when the boxes overlap or touch.
  constexpr bool Intersects(const Bounds& b) const {
    const Vector3 lo = Min(), hi = Max(), blo = b.Min(), bhi = b.Max();
    return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z &&
           hi.z >= blo.z;
  }
  /// The point of the box (surface or inside) nearest to point.
  constexpr Vector3 ClosestPoint(Vector3 point) const {
    return Vector3::Min(Vector3::Max(point, Min()), Max());
  }
  /// Squared distance from point to the box; 0 inside.
  constexpr float SqrDistance(Vector3 point) const { return (ClosestPoint(point) - point).SqrMagnitude(); }

  /// Intersects a ray: true with distance = units along the ray to the first surface hit, or 0
  /// when the ray starts inside; false (distance untouched) when it misses or the box is behind.
  bool IntersectRay(const Ray& ray, float& distance) const {
    const Vector3 lo = Min();
    const Vector3 hi = Max();
    float tNear = 0.0f;
    float tFar = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
      const float o = ray.origin[axis];
      const float d = ray.direction[axis];
      if (std::fabs(d) < 1e-12f) {
        if (o < lo[axis] || o > hi[axis]) {
          return false;
        }
        continue;
      }
      float t0 = (lo[axis] - o) / d;
      float t1 = (hi[axis] - o) / d;
      if (t0 > t1) {
        std::swap(t0, t1);
      }
      tNear = std::max(tNear, t0);
      tFar = std::min(tFar, t1);
      if (tNear > tFar) {
        return false;
      }
    }
    distance = tNear;
    return true;
  }
};

}  // namespace engine
