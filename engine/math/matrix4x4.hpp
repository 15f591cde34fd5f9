#pragma once

#include "engine/core/assert.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "engine/math/vector4.hpp"

namespace engine {

/// A 4x4 transform acting on column vectors (p' = M p), stored column-major in m[16] as OpenGL
/// expects: element (row, col) is m[col * 4 + row], the translation sits in m[12..14].
///
/// Projection convention: view space is left-handed with the camera looking down +Z. Perspective
/// and Ortho map it straight into OpenGL clip space (x right, y up, NDC depth -1 at near and +1 at
/// far, clip w = view z), so no axis is flipped and triangle winding is kept.
struct Matrix4x4 {
  /// Elements, column-major; a default-constructed matrix is the identity.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  /// The identity, and the all-zero matrix (also the result of inverting a singular matrix).
  static const Matrix4x4 identity;
  static const Matrix4x4 zero;

  /// Element at row 0..3, column 0..3.
  float Get(int row, int col) const {
    SIRENLINE_ASSERT(row >= 0 && row < 4 && col >= 0 && col < 4, "matrix element index out of range");
    return m[col * 4 + row];
  }
  /// Sets the element at row 0..3, column 0..3.
  void Set(int row, int col, float value) {
    SIRENLINE_ASSERT(row >= 0 && row < 4 && col >= 0 && col < 4, "matrix element index out of range");
    m[col * 4 + row] = value;
  }
  /// Column 0..3 as a vector.
  Vector4 GetColumn(int col) const { return {Get(0, col), Get(1, col), Get(2, col), Get(3, col)}; }
  /// Row 0..3 as a vector.
  Vector4 GetRow(int row) const { return {Get(row, 0), Get(row, 1), Get(row, 2), Get(row, 3)}; }

  /// Matrix product: (a * b) applies b first, then a.
  Matrix4x4 operator*(const Matrix4x4& o) const;
  /// Matrix times a column vector.
  Vector4 operator*(const Vector4& v) const;
  /// Exact element-wise equality.
  bool operator==(const Matrix4x4& o) const;

  /// Transforms a point with the full matrix and divides by the resulting w (unless it is 0).
  Vector3 MultiplyPoint(Vector3 p) const;
  /// Transforms a point by an affine matrix (bottom row ignored, no divide): faster.
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  /// Transforms a direction (upper 3x3 only, translation ignored).
  Vector3 MultiplyVector(Vector3 v) const;

  /// Inverse of a general matrix; a singular matrix gives Matrix4x4::zero (see TryInverse).
  Matrix4x4 Inverse() const;
  /// Writes the inverse to out and returns true, or returns false (out untouched) when singular.
  bool TryInverse(Matrix4x4& out) const;
  /// Rows and columns swapped.
  Matrix4x4 Transpose() const;

  /// Translation of an affine matrix (column 3).
  Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
  /// Length of each basis column (positive scale of a TRS matrix).
  Vector3 LossyScale() const;
  /// Rotation of a TRS matrix with positive scale (columns normalised).
  Quaternion Rotation() const;

  /// Translation, then rotation and scale: M p = pos + rot * (scale * p).
  static Matrix4x4 TRS(Vector3 pos, Quaternion rot, Vector3 scale);
  /// Pure translation.
  static Matrix4x4 Translate(Vector3 offset);
  /// Pure rotation.
  static Matrix4x4 Rotate(Quaternion rot);
  /// Pure axis scale.
  static Matrix4x4 Scale(Vector3 scale);
  /// Perspective projection: fovYDeg vertical field of view in degrees (0..180), aspect = width /
  /// height, 0 < near < far in view units; see the struct comment for the convention.
  static Matrix4x4 Perspective(float fovYDeg, float aspect, float near, float far);
  /// Orthographic projection of the view box left..right, bottom..top, near..far (+Z forward).
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float near, float far);
  /// View matrix of a camera at eye looking at target with up as a hint: maps world space to a
  /// left-handed view space (+X right, +Y up, +Z towards target). eye == target gives a pure
  /// translation.
  static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up);
};

inline constexpr Matrix4x4 Matrix4x4::identity{};
inline constexpr Matrix4x4 Matrix4x4::zero{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};

}  // namespace engine
