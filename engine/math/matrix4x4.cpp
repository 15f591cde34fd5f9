/*
 * Implements 4x4 transforms that multiply column vectors, with element (row, col) stored at m[col
 * * 4 + row]. TRS is the base for Translate, Rotate and Scale, while LookAt and the two
 * projections fill their elements directly. View space looks along +z: LookAt puts the forward
 * axis in row 2 and Perspective copies z into w, so the two must keep the same sign convention.
 * MultiplyPoint then performs the divide by w that a perspective matrix needs.
 */
#include "engine/math/matrix4x4.hpp"

#include <cmath>

#include "engine/core/assert.hpp"

namespace engine {

namespace {

constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;

Matrix4x4 FromColumns(Vector3 c0, Vector3 c1, Vector3 c2, Vector3 c3) {
  // Row 3 is not written here, so the default-constructed matrix has to supply 0, 0, 0, 1 for the
  // result to be an affine transform.
  Matrix4x4 r;
  const Vector3 cols[4] = {c0, c1, c2, c3};
  for (int c = 0; c < 4; ++c) {
    r.Set(0, c, cols[c].x);
    r.Set(1, c, cols[c].y);
    r.Set(2, c, cols[c].z);
  }
  return r;
}

}  // namespace

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r = zero;
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) {
        // Row of this times column of o, so the product applied to a vector applies o first and
        // this second.
        sum += m[k * 4 + row] * o.m[col * 4 + k];
      }
      r.m[col * 4 + row] = sum;
    }
  }
  return r;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
          m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
          m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

bool Matrix4x4::operator==(const Matrix4x4& o) const {
  for (int i = 0; i < 16; ++i) {
    // Exact comparison without a tolerance: 0 equals -0, and a matrix holding a NaN is unequal
    // even to itself.
    if (m[i] != o.m[i]) {
      return false;
    }
  }
  return true;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const Vector4 r = *this * Vector4{p, 1.0f};
  // A point with w = 0 has no finite projection, so its xyz is returned undivided.
  if (r.w == 0.0f) {
    return r.XYZ();
  }
  return r.XYZ() / r.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  // Row 3 is ignored and nothing is divided, which matches MultiplyPoint only when that row is 0,
  // 0, 0, 1.
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
          m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  // Leaves out column 3, so directions turn and scale but do not move with the translation.
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
  Matrix4x4 r;
  // A matrix that cannot be inverted yields the zero matrix, so callers who must tell the cases
  // apart need TryInverse.
  return TryInverse(r) ? r : zero;
}

bool Matrix4x4::TryInverse(Matrix4x4& out) const {
  // Cofactors from the 2x2 sub-determinants of the top and bottom row pairs, in double.
  double a[16];
  for (int i = 0; i < 16; ++i) {
    // Everything below reads this copy, so out may be the matrix being inverted.
    a[i] = m[i];
  }
  auto at = [&a](int row, int col) { return a[col * 4 + row]; };
  // The s values come from rows 0 and 1, the c values from rows 2 and 3. Each s pairs with the c
  // of the two remaining columns, their indices adding up to 5: s0 uses columns 0 and 1, c5
  // columns 2 and 3.
  const double s0 = at(0, 0) * at(1, 1) - at(1, 0) * at(0, 1);
  const double s1 = at(0, 0) * at(1, 2) - at(1, 0) * at(0, 2);
  const double s2 = at(0, 0) * at(1, 3) - at(1, 0) * at(0, 3);
  const double s3 = at(0, 1) * at(1, 2) - at(1, 1) * at(0, 2);
  const double s4 = at(0, 1) * at(1, 3) - at(1, 1) * at(0, 3);
  const double s5 = at(0, 2) * at(1, 3) - at(1, 2) * at(0, 3);
  const double c5 = at(2, 2) * at(3, 3) - at(3, 2) * at(2, 3);
  const double c4 = at(2, 1) * at(3, 3) - at(3, 1) * at(2, 3);
  const double c3 = at(2, 1) * at(3, 2) - at(3, 1) * at(2, 2);
  const double c2 = at(2, 0) * at(3, 3) - at(3, 0) * at(2, 3);
  const double c1 = at(2, 0) * at(3, 2) - at(3, 0) * at(2, 2);
  const double c0 = at(2, 0) * at(3, 1) - at(3, 0) * at(2, 1);
  const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  // Only an exactly zero or non-finite determinant is refused, and out is then left untouched. A
  // nearly singular matrix still goes through and can give very large elements.
  if (det == 0.0 || !std::isfinite(det)) {
    return false;
  }
  const double inv = 1.0 / det;
  // The adjugate, already transposed: r[row][col] needs only the division by the determinant to
  // become that element of the inverse.
  const double r[4][4] = {
      {(at(1, 1) * c5 - at(1, 2) * c4 + at(1, 3) * c3), (-at(0, 1) * c5 + at(0, 2) * c4 - at(0, 3) * c3),
       (at(3, 1) * s5 - at(3, 2) * s4 + at(3, 3) * s3), (-at(2, 1) * s5 + at(2, 2) * s4 - at(2, 3) * s3)},
      {(-at(1, 0) * c5 + at(1, 2) * c2 - at(1, 3) * c1), (at(0, 0) * c5 - at(0, 2) * c2 + at(0, 3) * c1),
       (-at(3, 0) * s5 + at(3, 2) * s2 - at(3, 3) * s1), (at(2, 0) * s5 - at(2, 2) * s2 + at(2, 3) * s1)},
      {(at(1, 0) * c4 - at(1, 1) * c2 + at(1, 3) * c0), (-at(0, 0) * c4 + at(0, 1) * c2 - at(0, 3) * c0),
       (at(3, 0) * s4 - at(3, 1) * s2 + at(3, 3) * s0), (-at(2, 0) * s4 + at(2, 1) * s2 - at(2, 3) * s0)},
      {(-at(1, 0) * c3 + at(1, 1) * c1 - at(1, 2) * c0), (at(0, 0) * c3 - at(0, 1) * c1 + at(0, 2) * c0),
       (-at(3, 0) * s3 + at(3, 1) * s1 - at(3, 2) * s0), (at(2, 0) * s3 - at(2, 1) * s1 + at(2, 2) * s0)}};
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      out.Set(row, col, static_cast<float>(r[row][col] * inv));
    }
  }
  return true;
}

Matrix4x4 Matrix4x4::Transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      r.Set(col, row, Get(row, col));
    }
  }
  return r;
}

Vector3 Matrix4x4::LossyScale() const {
  // Column lengths are never negative, so a mirroring scale such as (-2, 1, 1) comes back as (2,
  // 1, 1).
  return {GetColumn(0).XYZ().Magnitude(), GetColumn(1).XYZ().Magnitude(),
          GetColumn(2).XYZ().Magnitude()};
}

Quaternion Matrix4x4::Rotation() const {
  // Rebuilt from the forward and up columns alone; column 0 is not read, so a mirrored x axis does
  // not show in the result.
  const Vector3 f = GetColumn(2).XYZ();
  const Vector3 u = GetColumn(1).XYZ();
  return Quaternion::LookRotation(f, u);
}

Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion rot, Vector3 scale) {
  // Normalized so that a quaternion of another length does not add its own scaling to the axes.
  const Quaternion q = rot.Normalized();
  // Each column is a rotated axis times its scale, so a point is scaled first, then rotated, then
  // moved by pos.
  return FromColumns(q * Vector3::right * scale.x, q * Vector3::up * scale.y,
                     q * Vector3::forward * scale.z, pos);
}

Matrix4x4 Matrix4x4::Translate(Vector3 offset) { return TRS(offset, Quaternion::identity, Vector3::one); }

Matrix4x4 Matrix4x4::Rotate(Quaternion rot) { return TRS(Vector3::zero, rot, Vector3::one); }

Matrix4x4 Matrix4x4::Scale(Vector3 scale) { return TRS(Vector3::zero, Quaternion::identity, scale); }

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float near, float far) {
  SIRENLINE_ASSERT(fovYDeg > 0.0f && fovYDeg < 180.0f && aspect > 0.0f && near > 0.0f && far > near,
                   "Perspective needs 0 < fov < 180 degrees, aspect > 0 and 0 < near < far");
  // Cotangent of half the vertical angle: 90 degrees gives 1 / tan(45 degrees) = 1, and narrower
  // angles give a larger factor.
  const auto f = static_cast<float>(1.0 / std::tan(fovYDeg * kDeg2Rad * 0.5));
  Matrix4x4 r = zero;
  r.Set(0, 0, f / aspect);
  r.Set(1, 1, f);
  // Together with the next element this maps near to -1 and far to 1 after the divide. For near 1
  // and far 3 they are 2 and -3: z = 1 gives (2 - 3) / 1 = -1, z = 3 gives (6 - 3) / 3 = 1.
  r.Set(2, 2, (far + near) / (far - near));
  r.Set(2, 3, -2.0f * far * near / (far - near));
  // Makes w equal to the view-space z; the matrix starts from zero, so element (3, 3) adds nothing
  // to it.
  r.Set(3, 2, 1.0f);
  return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float near, float far) {
  SIRENLINE_ASSERT(right != left && top != bottom && far != near, "Ortho needs a volume of non-zero size");
  Matrix4x4 r;
  // Scale and offset map left to -1 and right to 1. For 0 to 800 they are 0.0025 and -1, so x =
  // 800 gives 2 - 1 = 1. The y and z rows work alike.
  r.Set(0, 0, 2.0f / (right - left));
  r.Set(0, 3, -(right + left) / (right - left));
  r.Set(1, 1, 2.0f / (top - bottom));
  r.Set(1, 3, -(top + bottom) / (top - bottom));
  r.Set(2, 2, 2.0f / (far - near));
  r.Set(2, 3, -(far + near) / (far - near));
  return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
  const Quaternion rot = Quaternion::LookRotation(target - eye, up);
  const Vector3 r = rot * Vector3::right;
  const Vector3 u = rot * Vector3::up;
  const Vector3 f = rot * Vector3::forward;
  Matrix4x4 view;
  // The camera axes go into rows, not columns, which transposes the rotation and so inverts it:
  // world directions become camera directions.
  const Vector3 rows[3] = {r, u, f};
  for (int row = 0; row < 3; ++row) {
    view.Set(row, 0, rows[row].x);
    view.Set(row, 1, rows[row].y);
    view.Set(row, 2, rows[row].z);
    // Subtracts the eye position as measured along this axis, so the eye itself lands on the
    // origin.
    view.Set(row, 3, -Vector3::Dot(rows[row], eye));
  }
  return view;
}

}  // namespace engine
