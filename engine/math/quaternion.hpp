#pragma once

#include "engine/math/vector3.hpp"

namespace engine {

/// A rotation as a unit quaternion (x, y, z vector part, w scalar part). Angles in the API are
/// degrees. In the left-handed Y-up frame a positive angle about up turns forward towards right.
struct Quaternion {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 1;

  /// The identity rotation.
  constexpr Quaternion() = default;
  /// A quaternion from raw components; callers keep it unit length for rotations.
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  /// No rotation (0, 0, 0, 1).
  static const Quaternion identity;

  /// Composition: (a * b) applies b first, then a.
  Quaternion operator*(const Quaternion& o) const;
  /// Rotates a vector.
  Vector3 operator*(const Vector3& v) const;
  /// True when both describe the same rotation (|dot| above 1 - 1e-6, so q and -q are equal).
  bool operator==(const Quaternion& o) const;

  /// Rotation about Z first, then X, then Y (q = qy * qx * qz), angles in degrees.
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  /// Euler with the angles (degrees) taken from a vector.
  static Quaternion Euler(Vector3 eulerDeg);
  /// Rotation of `degrees` about axis (normalised here; a zero axis gives identity).
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  /// Rotation whose forward (+Z) points along forward and whose up is as close to up as
  /// possible. Zero forward gives identity; forward parallel to up falls back to
  /// FromToRotation(Vector3::forward, forward).
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up);
  /// Shortest rotation turning direction from into direction to (any lengths; zero gives identity).
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  /// Inverse rotation (conjugate divided by the squared norm).
  static Quaternion Inverse(Quaternion q);
  /// q scaled to unit length; a (near) zero quaternion gives identity.
  static Quaternion Normalize(Quaternion q);
  /// Four-component dot product.
  static float Dot(Quaternion a, Quaternion b);
  /// Angle between two rotations, degrees 0..180.
  static float Angle(Quaternion a, Quaternion b);
  /// Spherical interpolation along the shortest arc, t clamped to 0..1.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  /// Spherical interpolation along the shortest arc; t outside 0..1 extrapolates.
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  /// Normalised linear interpolation along the shortest arc, t clamped to 0..1.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  /// Rotates from towards to by at most maxDegreesDelta (degrees), never past to; a negative
  /// delta turns away.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

  /// Euler angles (degrees, each in [0, 360)) such that Euler(result) reproduces this rotation.
  /// At the poles (x = 90 or 270) the z angle is folded into y and reported as 0.
  Vector3 EulerAngles() const;
  /// Angle (degrees, 0..360) and unit axis of this rotation; identity gives 0 and Vector3::right.
  void ToAngleAxis(float& angleDeg, Vector3& axis) const;
  /// This quaternion scaled to unit length (identity when near zero).
  Quaternion Normalized() const { return Normalize(*this); }
};

inline constexpr Quaternion Quaternion::identity{0, 0, 0, 1};

}  // namespace engine
