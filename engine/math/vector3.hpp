#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/assert.hpp"

namespace engine {

/// A 3D vector or point in world units (metres). Left-handed frame: +X right, +Y up, +Z forward.
struct Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;

  /// The zero vector.
  constexpr Vector3() = default;
  /// A vector from its three components.
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  /// A vector in the XY plane (z = 0).
  constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0) {}

  /// Common constants; the axes follow the frame: right = +X, up = +Y, forward = +Z.
  static const Vector3 zero;
  static const Vector3 one;
  static const Vector3 up;
  static const Vector3 down;
  static const Vector3 forward;
  static const Vector3 back;
  static const Vector3 right;
  static const Vector3 left;

  /// Component by index: 0 = x, 1 = y, 2 = z; any other index is a programming error.
  constexpr float& operator[](int i) {
    SIRENLINE_ASSERT(i >= 0 && i < 3, "Vector3 component index out of range");
    return i == 0 ? x : (i == 1 ? y : z);
  }
  /// Component by index: 0 = x, 1 = y, 2 = z.
  constexpr float operator[](int i) const {
    SIRENLINE_ASSERT(i >= 0 && i < 3, "Vector3 component index out of range");
    return i == 0 ? x : (i == 1 ? y : z);
  }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  constexpr Vector3& operator*=(float s) { return *this = *this * s; }
  constexpr Vector3& operator/=(float s) { return *this = *this / s; }
  /// Exact component-wise equality; use Approximately for tolerant comparison.
  constexpr bool operator==(const Vector3& o) const = default;

  /// Squared length, cheaper than Magnitude for comparisons.
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  /// Euclidean length.
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  /// Unit vector in the same direction; vectors shorter than 1e-5 give zero.
  Vector3 Normalized() const {
    const float mag = Magnitude();
    return mag > 1e-5f ? *this / mag : Vector3{};
  }
  /// Makes this vector unit length in place (zero below 1e-5, like Normalized).
  void Normalize() { *this = Normalized(); }

  /// Dot product.
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  /// Cross product by the component formula; Cross(right, up) == forward.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  /// Distance between two points.
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  /// Linear interpolation with t clamped to 0..1.
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
  }
  /// Linear interpolation; t outside 0..1 extrapolates.
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  /// Moves current towards target by at most maxDistanceDelta (units); never passes target.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 diff = target - current;
    const float dist = diff.Magnitude();
    if (dist <= maxDistanceDelta || dist == 0.0f) {
      return target;
    }
    return current + diff / dist * maxDistanceDelta;
  }
  /// Unsigned angle between two directions, degrees 0..180; 0 when either is (near) zero.
  static float Angle(Vector3 from, Vector3 to) {
    if (from.SqrMagnitude() < 1e-20f || to.SqrMagnitude() < 1e-20f) {
      return 0.0f;
    }
    const float crossLen = Cross(from, to).Magnitude();
    return std::atan2(crossLen, Dot(from, to)) * (180.0f / 3.14159265358979f);
  }
  /// Angle from `from` to `to` in degrees -180..180, positive when turning clockwise seen from
  /// the tip of axis (left-handed: a turn from forward to right about up is positive).
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    const float angle = Angle(from, to);
    return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
  }
  /// Projection of v onto the line along onNormal; zero when onNormal is zero.
  static constexpr Vector3 Project(Vector3 v, Vector3 onNormal) {
    const float sqr = onNormal.SqrMagnitude();
    if (sqr < 1e-30f) {
      return {};
    }
    return onNormal * (Dot(v, onNormal) / sqr);
  }
  /// v with its component along planeNormal removed.
  static constexpr Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    return v - Project(v, planeNormal);
  }
  /// Mirror of inDirection off the plane with unit normal inNormal.
  static constexpr Vector3 Reflect(Vector3 inDirection, Vector3 inNormal) {
    return inDirection - inNormal * (2.0f * Dot(inNormal, inDirection));
  }
  /// Component-wise product.
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  /// Component-wise minimum.
  static constexpr Vector3 Min(Vector3 a, Vector3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
  }
  /// Component-wise maximum.
  static constexpr Vector3 Max(Vector3 a, Vector3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
  }
  /// v shortened to at most maxLength (units), direction kept.
  static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    if (v.SqrMagnitude() > maxLength * maxLength) {
      return v.Normalized() * maxLength;
    }
    return v;
  }
  /// True when a and b are at most eps apart (Euclidean distance).
  static constexpr bool Approximately(Vector3 a, Vector3 b, float eps = 1e-5f) {
    return (a - b).SqrMagnitude() <= eps * eps;
  }
  /// Critically damped spring towards target, reaching it in about smoothTime seconds, speed
  /// capped at maxSpeed (units/s); never overshoots. currentVelocity (units/s) carries the state
  /// between calls. deltaTime <= 0 leaves everything unchanged.
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime);
};

inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

inline constexpr Vector3 Vector3::zero{0, 0, 0};
inline constexpr Vector3 Vector3::one{1, 1, 1};
inline constexpr Vector3 Vector3::up{0, 1, 0};
inline constexpr Vector3 Vector3::down{0, -1, 0};
inline constexpr Vector3 Vector3::forward{0, 0, 1};
inline constexpr Vector3 Vector3::back{0, 0, -1};
inline constexpr Vector3 Vector3::right{1, 0, 0};
inline constexpr Vector3 Vector3::left{-1, 0, 0};

inline Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                                   float smoothTime, float maxSpeed, float deltaTime) {
  if (!(deltaTime > 0.0f)) {
    return current;
  }
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float k = omega * deltaTime;
  // Polynomial fit of exp(-k), accurate for the k range of per-frame steps.
  const float decay = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
  const Vector3 originalTarget = target;
  const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  target = current - change;
  const Vector3 temp = (currentVelocity + change * omega) * deltaTime;
  currentVelocity = (currentVelocity - temp * omega) * decay;
  Vector3 output = target + (change + temp) * decay;
  if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
    output = originalTarget;
    currentVelocity = Vector3{};
  }
  return output;
}

}  // namespace engine
