#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

/// A 2D vector (screen or ground-plane coordinates); +Y is up, angles in degrees.
struct Vector2 {
  float x = 0;
  float y = 0;

  /// The zero vector.
  constexpr Vector2() = default;
  /// A vector from its two components.
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  /// Common constants; up = +Y, right = +X.
  static const Vector2 zero;
  static const Vector2 one;
  static const Vector2 up;
  static const Vector2 down;
  static const Vector2 left;
  static const Vector2 right;

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  constexpr Vector2& operator*=(float s) { return *this = *this * s; }
  constexpr Vector2& operator/=(float s) { return *this = *this / s; }
  /// Exact component-wise equality.
  constexpr bool operator==(const Vector2& o) const = default;

  /// Squared length.
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  /// Euclidean length.
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  /// Unit vector in the same direction; vectors shorter than 1e-5 give zero.
  Vector2 Normalized() const {
    const float mag = Magnitude();
    return mag > 1e-5f ? *this / mag : Vector2{};
  }

  /// Dot product.
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  /// Distance between two points.
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  /// Linear interpolation with t clamped to 0..1.
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  /// Unsigned angle between two directions, degrees 0..180; 0 when either is (near) zero.
  static float Angle(Vector2 from, Vector2 to) { return std::fabs(SignedAngle(from, to)); }
  /// Angle from `from` to `to` in degrees -180..180, positive counter-clockwise (y up).
  static float SignedAngle(Vector2 from, Vector2 to) {
    if (from.SqrMagnitude() < 1e-20f || to.SqrMagnitude() < 1e-20f) {
      return 0.0f;
    }
    const float cross = from.x * to.y - from.y * to.x;
    return std::atan2(cross, Dot(from, to)) * (180.0f / 3.14159265358979f);
  }
  /// v turned 90 degrees counter-clockwise.
  static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
  /// Moves current towards target by at most maxDistanceDelta; never passes target.
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 diff = target - current;
    const float dist = diff.Magnitude();
    if (dist <= maxDistanceDelta || dist == 0.0f) {
      return target;
    }
    return current + diff / dist * maxDistanceDelta;
  }
  /// Component-wise minimum.
  static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
  /// Component-wise maximum.
  static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }
};

inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

inline constexpr Vector2 Vector2::zero{0, 0};
inline constexpr Vector2 Vector2::one{1, 1};
inline constexpr Vector2 Vector2::up{0, 1};
inline constexpr Vector2 Vector2::down{0, -1};
inline constexpr Vector2 Vector2::left{-1, 0};
inline constexpr Vector2 Vector2::right{1, 0};

}  // namespace engine
