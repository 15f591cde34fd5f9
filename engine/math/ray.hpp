#pragma once

#include "engine/math/vector3.hpp"

namespace engine {

/// A half-line from origin along a unit direction (world units).
struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::forward;

  /// A ray from the world origin along +Z.
  constexpr Ray() = default;
  /// A ray from origin along direction (normalised here; a zero direction stays zero).
  Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.Normalized()) {}

  /// The point distance units along the ray.
  constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
