/*
 * Checks the 4x4 matrix code against hand-worked numbers and against the quaternion and vector
 * code, so that both ways of moving a point have to agree. One group of tests shares a single
 * translate-rotate-scale matrix and looks at its storage, products and inverse. The others build
 * their own matrices for the singular case, the two projections and the camera view. Most float
 * results are compared within a tolerance; exact comparison is kept for values that are merely
 * copied or involve no rounding.
 */
#include "engine/math/matrix4x4.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/math/math_expect.hpp"

namespace engine {
namespace {

using test::Near;
using test::SameRotation;

::testing::AssertionResult NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float eps = 1e-4f) {
  // Stops at the first element that differs by more than eps and reports its storage index, so
  // index 12 means row 0 of column 3. An eps of 0 asks for equal values.
  for (int i = 0; i < 16; ++i) {
    if (std::fabs(a.m[i] - b.m[i]) > eps) {
      return ::testing::AssertionFailure() << "element " << i << ": " << a.m[i] << " vs " << b.m[i];
    }
  }
  return ::testing::AssertionSuccess();
}

// Members are initialised in declaration order, so trs has to stay below pos, rot and scale, which
// it reads.
class TrsFixture : public ::testing::Test {
 protected:
  const Vector3 pos{3, -2, 10};
  const Quaternion rot = Quaternion::Euler(20, 135, -30);
  // The factors differ per axis on purpose: a uniform scale commutes with rotation and would hide
  // a swapped order.
  const Vector3 scale{2, 0.5f, 3};
  const Matrix4x4 trs = Matrix4x4::TRS(pos, rot, scale);
  const Vector3 points[4] = {{0, 0, 0}, {1, 0, 0}, {-4, 2.5f, 7}, {0.1f, -9, 3}};
};

TEST_F(TrsFixture, MatchesQuaternionRotationAndLayout) {
  for (const Vector3& p : points) {
    // The expected value scales first, then rotates, then translates; (1, 0, 0) becomes (2, 0, 0)
    // before it is turned.
    EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), pos + rot * Vector3::Scale(scale, p)));
    EXPECT_TRUE(Near(trs.MultiplyPoint(p), pos + rot * Vector3::Scale(scale, p)));
    // A vector is a direction, so pos must not appear in the result.
    EXPECT_TRUE(Near(trs.MultiplyVector(p), rot * Vector3::Scale(scale, p)));
  }
  // Column-major storage: translation in m[12..14], Get(row, col) = m[col * 4 + row].
  EXPECT_EQ(trs.m[12], pos.x);
  EXPECT_EQ(trs.m[13], pos.y);
  EXPECT_EQ(trs.m[14], pos.z);
  EXPECT_EQ(trs.Get(0, 3), pos.x);
  // Row 2 of column 1 is 1 * 4 + 2 = 6.
  EXPECT_EQ(trs.Get(2, 1), trs.m[6]);
  EXPECT_EQ(trs.Transpose().Get(3, 0), pos.x);
  // Transposing just moves elements, so twice must restore them with no tolerance.
  EXPECT_TRUE(NearMatrix(trs.Transpose().Transpose(), trs, 0));
  EXPECT_TRUE(Near(trs.GetPosition(), pos));
  EXPECT_TRUE(Near(trs.LossyScale(), scale));
  EXPECT_TRUE(SameRotation(trs.Rotation(), rot));
}

TEST_F(TrsFixture, ProductsComposeRightToLeft) {
  const Matrix4x4 composed = Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale);
  EXPECT_TRUE(NearMatrix(composed, trs));
  EXPECT_TRUE(NearMatrix(Matrix4x4::identity * trs, trs, 0));
  // With w = 1 the translation column takes part, and w has to come out unchanged for an affine
  // matrix.
  const Vector4 h = trs * Vector4{points[2], 1};
  EXPECT_TRUE(Near(h.XYZ(), trs.MultiplyPoint3x4(points[2])));
  EXPECT_EQ(h.w, 1.0f);
}

TEST_F(TrsFixture, InverseRoundTrips) {
  const Matrix4x4 inv = trs.Inverse();
  EXPECT_TRUE(NearMatrix(trs * inv, Matrix4x4::identity));
  EXPECT_TRUE(NearMatrix(inv * trs, Matrix4x4::identity));
  for (const Vector3& p : points) {
    EXPECT_TRUE(Near(inv.MultiplyPoint(trs.MultiplyPoint(p)), p));
  }
  // A perspective matrix is not affine, so this covers the inverse beyond what a
  // translate-rotate-scale matrix needs.
  const Matrix4x4 proj = Matrix4x4::Perspective(60, 1.5f, 0.3f, 500);
  EXPECT_TRUE(NearMatrix(proj * proj.Inverse(), Matrix4x4::identity));
}

TEST(Matrix4x4Inverse, SingularGivesZeroAndFalse) {
  // A y scale of 0 flattens space onto a plane, so the determinant is 0 and no inverse exists.
  const Matrix4x4 flat = Matrix4x4::Scale(Vector3{1, 0, 1});
  // Starting from identity shows that a failed TryInverse leaves the output as it was, whereas
  // Inverse reports failure with the zero matrix.
  Matrix4x4 out = Matrix4x4::identity;
  EXPECT_FALSE(flat.TryInverse(out));
  EXPECT_EQ(out, Matrix4x4::identity);
  EXPECT_EQ(flat.Inverse(), Matrix4x4::zero);
}

// Tests before the divide: |x| <= w is the same as -1 <= x / w <= 1 when w is positive.
bool InsideClip(const Vector4& c) {
  return c.w > 0 && std::fabs(c.x) <= c.w && std::fabs(c.y) <= c.w && std::fabs(c.z) <= c.w;
}

TEST(Matrix4x4Projection, PerspectiveMapsForwardIntoClipVolume) {
  const float nearZ = 0.5f;
  const float farZ = 200.0f;
  const Matrix4x4 proj = Matrix4x4::Perspective(60, 16.0f / 9.0f, nearZ, farZ);
  for (const float z : {nearZ, 1.0f, 50.0f, farZ}) {
    EXPECT_TRUE(InsideClip(proj * Vector4{0, 0, z, 1})) << z;
    // At 60 degrees the half height is about 0.577 * z, so an offset of 0.2 * z is inside at each
    // depth.
    EXPECT_TRUE(InsideClip(proj * Vector4{0.2f * z, -0.2f * z, z, 1})) << z;
  }
  // MultiplyPoint divides by w, which puts the near plane at -1 and the far plane at 1.
  EXPECT_NEAR(proj.MultiplyPoint({0, 0, nearZ}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(proj.MultiplyPoint({0, 0, farZ}).z, 1.0f, 1e-4f);
  EXPECT_FALSE(InsideClip(proj * Vector4{0, 0, -10, 1}));  // behind the camera
  EXPECT_FALSE(InsideClip(proj * Vector4{0, 0, farZ * 2, 1}));
  // The frustum edges: +X right, +Y up, no flip.
  const float halfTan = std::tan(30.0f * 3.14159265f / 180.0f);
  // At depth 10 the right edge lies at 5.77 * 16 / 9, about 10.26, and the top edge at 5.77.
  EXPECT_NEAR(proj.MultiplyPoint({halfTan * 16.0f / 9.0f * 10, 0, 10}).x, 1.0f, 1e-4f);
  EXPECT_NEAR(proj.MultiplyPoint({0, halfTan * 10, 10}).y, 1.0f, 1e-4f);
}

TEST(Matrix4x4Projection, OrthoMapsBoxCorners) {
  const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
  EXPECT_TRUE(Near(o.MultiplyPoint({-4, -2, 1}), Vector3{-1, -1, -1}));
  EXPECT_TRUE(Near(o.MultiplyPoint({4, 2, 11}), Vector3{1, 1, 1}));
  // Depth 6 is halfway between 1 and 11, so it maps to 0.
  EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, 6}), Vector3{0, 0, 0}));
}

TEST(Matrix4x4View, LookAtPutsTargetStraightAhead) {
  struct Case {
    Vector3 eye, target;
  };
  const Case cases[] = {{{0, 0, -10}, {0, 0, 0}}, {{10, 0, 0}, {0, 0, 0}}, {{5, 8, -3}, {-1, 2, 4}}};
  for (const Case& c : cases) {
    const Matrix4x4 view = Matrix4x4::LookAt(c.eye, c.target, Vector3::up);
    const float dist = Vector3::Distance(c.eye, c.target);
    // The view looks along +Z and does not scale, so the target lands at its true distance.
    EXPECT_TRUE(Near(view.MultiplyPoint(c.target), Vector3{0, 0, dist}));
    EXPECT_TRUE(Near(view.MultiplyPoint(c.eye), Vector3::zero));
    const Quaternion rot = Quaternion::LookRotation(c.target - c.eye);
    // A view matrix undoes the camera's own placement, hence the inverse of its unit-scale pose.
    EXPECT_TRUE(NearMatrix(view, Matrix4x4::TRS(c.eye, rot, Vector3::one).Inverse()));
    // A point above the target appears above the view centre.
    EXPECT_GT(view.MultiplyPoint(c.target + Vector3::up).y, 0.0f);
  }
  // Looking down -X, the world +Z side is on the camera's right.
  const Matrix4x4 view = Matrix4x4::LookAt({10, 0, 0}, Vector3::zero, Vector3::up);
  EXPECT_TRUE(Near(view.MultiplyPoint({10, 0, 1}), Vector3{1, 0, 0}));
  // The view stands on the right because it is applied first; the origin is then 10 units ahead,
  // between the two planes.
  const Matrix4x4 clip = Matrix4x4::Perspective(60, 1, 0.1f, 100) * view;
  EXPECT_TRUE(InsideClip(clip * Vector4{0, 0, 0, 1}));
}

}  // namespace
}  // namespace engine
