#pragma once

#include <cmath>

#include "engine/math/vector3.hpp"

namespace engine {

/// A four-component vector: homogeneous points (w = 1), directions (w = 0) or shader values.
struct Vector4 {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;

  /// The zero vector.
  constexpr Vector4() = default;
  /// A vector from its four components.
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  /// A Vector3 extended with w.
  constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

  /// All components 0, and all components 1.
  static const Vector4 zero;
  static const Vector4 one;

  constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
  constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
  /// Exact component-wise equality.
  constexpr bool operator==(const Vector4& o) const = default;

  /// The x, y, z part (w dropped, no divide).
  constexpr Vector3 XYZ() const { return {x, y, z}; }
  /// Squared length.
  constexpr float SqrMagnitude() const { return Dot(*this, *this); }
  /// Euclidean length.
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }

  /// Four-component dot product.
  static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  /// Linear interpolation; t outside 0..1 extrapolates.
  static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
};

inline constexpr Vector4 operator*(float s, Vector4 v) { return v * s; }

inline constexpr Vector4 Vector4::zero{0, 0, 0, 0};
inline constexpr Vector4 Vector4::one{1, 1, 1, 1};

}  // namespace engine
