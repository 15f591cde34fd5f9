#pragma once

#include <cmath>

#include "engine/math/ray.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

/// An infinite plane: the points p with Dot(normal, p) + distance == 0, normal unit length.
/// Distances are signed, positive on the side the normal points to.
struct Plane {
  Vector3 normal = Vector3::up;
  float distance = 0;

  /// The ground plane through the origin, normal up.
  constexpr Plane() = default;
  /// The plane through inPoint with normal inNormal (normalised here).
  Plane(Vector3 inNormal, Vector3 inPoint) { SetNormalAndPosition(inNormal, inPoint); }
  /// The plane with normal inNormal (normalised here) at signed offset d from the origin.
  Plane(Vector3 inNormal, float d) : normal(inNormal.Normalized()), distance(d) {}
  /// The plane through three points; the normal is Cross(b - a, c - a) normalised
  /// (zero if they are collinear).
  Plane(Vector3 a, Vector3 b, Vector3 c) {
    normal = Vector3::Cross(b - a, c - a).Normalized();
    distance = -Vector3::Dot(normal, a);
  }

  /// Re-places the plane through inPoint with normal inNormal (normalised here).
  void SetNormalAndPosition(Vector3 inNormal, Vector3 inPoint) {
    normal = inNormal.Normalized();
    distance = -Vector3::Dot(normal, inPoint);
  }
  /// Signed distance from the plane to point, positive on the normal side.
  constexpr float GetDistanceToPoint(Vector3 point) const {
    return Vector3::Dot(normal, point) + distance;
  }
  /// True when point is strictly on the normal side.
  constexpr bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.0f; }
  /// True when both points are on the same side (points on the plane count as the back side).
  constexpr bool SameSide(Vector3 a, Vector3 b) const { return GetSide(a) == GetSide(b); }
  /// The point of the plane nearest to point.
  constexpr Vector3 ClosestPointOnPlane(Vector3 point) const {
    return point - normal * GetDistanceToPoint(point);
  }
  /// The same plane facing the other way.
  constexpr Plane Flipped() const {
    Plane p;
    p.normal = -normal;
    p.distance = -distance;
    return p;
  }
  /// Intersects a ray: true with enter = distance along the ray when it hits in front of the
  /// origin; false when parallel (enter = 0) or when the plane lies behind (enter < 0).
  bool Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction, normal);
    const float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
    if (std::fabs(along) < 1e-7f) {
      enter = 0.0f;
      return false;
    }
    enter = toPlane / along;
    return enter > 0.0f;
  }
};

}  // namespace engine
