/*
 * Checks the two-, three- and four-component vectors: arithmetic, products, angles, projection,
 * clamping and movement towards a target. Most tests feed small whole numbers so the answers can
 * be compared exactly; results that pass through roots or trigonometry get a tolerance. Zero and
 * tiny vectors are included because they have no usable direction. The smoothing test is the one
 * that carries state from call to call, through its velocity argument.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/math/vector4.hpp"
#include "tests/engine/math/math_expect.hpp"

namespace engine {
namespace {

using test::Near;

TEST(Vector3Basics, ArithmeticIndexingAndConstants) {
  // The steps build on each other: (1, 2, 3) plus one is (2, 3, 4), and doubling gives (4, 6, 8).
  Vector3 v{1, 2, 3};
  v += Vector3::one;
  v *= 2.0f;
  EXPECT_EQ(v, (Vector3{4, 6, 8}));
  EXPECT_EQ(0.5f * v, v / 2.0f);
  EXPECT_EQ(-v + v, Vector3::zero);
  v[1] = 9;
  EXPECT_EQ(v[0], 4.0f);
  EXPECT_EQ(v[1], 9.0f);
  EXPECT_EQ(v[2], 8.0f);
  EXPECT_NE(v, Vector3::zero);
  // The three products follow the cycle right, up, forward; swapping two operands would flip the
  // sign.
  EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
  EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
  EXPECT_EQ(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up);
  EXPECT_EQ(Vector3::left, -Vector3::right);
  EXPECT_EQ(Vector3::down, -Vector3::up);
  EXPECT_EQ(Vector3::back, -Vector3::forward);
  // Evaluated at compile time, so Dot has to stay constexpr; 4 + 10 + 18 = 32.
  static_assert(Vector3::Dot(Vector3{1, 2, 3}, Vector3{4, 5, 6}) == 32.0f);
}

TEST(Vector3Basics, NormalizeKeepsTinyVectorsZero) {
  EXPECT_TRUE(Near(Vector3{3, 0, 4}.Normalized(), Vector3{0.6f, 0, 0.8f}, 1e-6f));
  // A length of 1e-6 is below the cutoff, so the result is zero rather than a direction made from
  // rounding noise.
  EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::zero);
  EXPECT_EQ(Vector3::zero.Normalized(), Vector3::zero);
  Vector3 v{0, -7, 0};
  v.Normalize();
  EXPECT_EQ(v, Vector3::down);
  EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {4, 5, 1}), 5.0f);
}

TEST(Vector3Angles, UnsignedAndSignedAboutAxis) {
  EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3::right), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3::back), 180.0f, 1e-4f);
  // For a small angle the tangent equals the angle in radians, here 1e-4, and 57.29578 converts it
  // to degrees. Its cosine is 1 - 5e-9, which rounds to 1 in a float.
  EXPECT_NEAR(Vector3::Angle(Vector3{1, 0, 0}, Vector3{1, 1e-4f, 0}), 1e-4f * 57.29578f, 1e-6f);
  EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::up), 0.0f);
  // Positive about up means turning right.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.0f, 1e-4f);
  // Turning the axis over flips the sign while the size of the angle stays.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::down), -90.0f, 1e-4f);
}

TEST(Vector3Ops, ProjectReflectScaleMinMax) {
  const Vector3 v{3, 4, 5};
  // The length of the second vector must cancel out: 8 / 4 * 2 = 4.
  EXPECT_EQ(Vector3::Project(v, Vector3{0, 2, 0}), (Vector3{0, 4, 0}));
  // Projecting onto a zero vector gives zero instead of dividing by its squared length.
  EXPECT_EQ(Vector3::Project(v, Vector3::zero), Vector3::zero);
  EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::up), (Vector3{3, 0, 5}));
  // The part along the normal changes sign and the part along the surface is kept.
  EXPECT_EQ(Vector3::Reflect(Vector3{1, -1, 0}, Vector3::up), (Vector3{1, 1, 0}));
  EXPECT_EQ(Vector3::Scale(v, Vector3{2, 0, -1}), (Vector3{6, 0, -5}));
  EXPECT_EQ(Vector3::Min(v, Vector3{5, 1, 5}), (Vector3{3, 1, 5}));
  EXPECT_EQ(Vector3::Max(v, Vector3{5, 1, 5}), (Vector3{5, 4, 5}));
  EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3{0, 0, 10}, 2), Vector3{0, 0, 2}));
  // Clamping only shortens; a vector already within the limit comes back unchanged.
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3{0, 1, 0}, 2), Vector3::up);
  EXPECT_TRUE(Vector3::Approximately(Vector3::one, Vector3{1, 1, 1.000001f}));
  EXPECT_FALSE(Vector3::Approximately(Vector3::one, Vector3{1, 1, 1.001f}));
}

TEST(Vector3Ops, LerpAndMoveTowardsStopAtTarget) {
  const Vector3 a{0, 0, 0};
  const Vector3 b{10, 0, 0};
  EXPECT_EQ(Vector3::Lerp(a, b, 0.25f), (Vector3{2.5f, 0, 0}));
  // Lerp limits t to 0 to 1, while LerpUnclamped below runs on to 20.
  EXPECT_EQ(Vector3::Lerp(a, b, 2), b);
  EXPECT_EQ(Vector3::Lerp(a, b, -1), a);
  EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2), (Vector3{20, 0, 0}));
  EXPECT_EQ(Vector3::MoveTowards(a, b, 3), (Vector3{3, 0, 0}));
  EXPECT_EQ(Vector3::MoveTowards(a, b, 30), b);
  // Already at the target with a zero step, so there is no direction to normalise.
  EXPECT_EQ(Vector3::MoveTowards(b, b, 0), b);
}

TEST(Vector3SmoothDamp, ConvergesWithoutOvershoot) {
  const Vector3 target{10, -5, 2};
  Vector3 pos = Vector3::zero;
  Vector3 vel = Vector3::zero;
  float lastDistance = Vector3::Distance(pos, target);
  for (int i = 0; i < 600; ++i) {
    // vel is both input and output, so the same variable has to be passed on each step. The loop
    // covers 600 / 60 = 10 seconds with no speed limit.
    pos = Vector3::SmoothDamp(pos, target, vel, 0.3f, std::numeric_limits<float>::infinity(), 1.0f / 60);
    const float d = Vector3::Distance(pos, target);
    ASSERT_LE(d, lastDistance + 1e-6f) << "step " << i;
    // The motion starts at zero, so target is also the direction of travel. A negative dot product
    // would mean the remaining offset points backwards.
    ASSERT_GE(Vector3::Dot(target - pos, target), -1e-4f) << "passed the target at step " << i;
    lastDistance = d;
  }
  EXPECT_TRUE(Near(pos, target, 1e-3f));
  EXPECT_LT(vel.Magnitude(), 1e-2f);
  // A fast approach that would jump past the target lands on it and stops.
  Vector3 v2 = target * 100.0f;
  EXPECT_EQ(Vector3::SmoothDamp(Vector3::zero, target, v2, 0.3f, 1e9f, 0.1f), target);
  EXPECT_EQ(v2, Vector3::zero);
}

TEST(Vector2Ops, AnglesPerpendicularAndMoves) {
  // In two dimensions a counter-clockwise turn is positive, with x to the right and y up.
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f, 1e-4f);
  EXPECT_NEAR(Vector2::Angle(Vector2::up, Vector2::right), 90.0f, 1e-4f);
  EXPECT_EQ(Vector2::SignedAngle(Vector2::zero, Vector2::right), 0.0f);
  // Perpendicular turns a quarter circle counter-clockwise, so (1, 0) becomes (0, 1).
  EXPECT_EQ(Vector2::Perpendicular(Vector2::right), Vector2::up);
  EXPECT_EQ(Vector2::MoveTowards(Vector2::zero, Vector2{0, 4}, 1), Vector2(0, 1));
  // A step of 9 exceeds the distance of 4 and stops at the target.
  EXPECT_EQ(Vector2::MoveTowards(Vector2::zero, Vector2{0, 4}, 9), Vector2(0, 4));
  EXPECT_EQ(Vector2::Lerp(Vector2::zero, Vector2::one, 5), Vector2::one);
  EXPECT_FLOAT_EQ(Vector2::Distance({0, 0}, {3, 4}), 5.0f);
  EXPECT_FLOAT_EQ(Vector2::Dot({1, 2}, {3, 4}), 11.0f);
  EXPECT_EQ(Vector2::Min({1, 5}, {3, 2}), Vector2(1, 2));
  EXPECT_EQ(Vector2::Max({1, 5}, {3, 2}), Vector2(3, 5));
  EXPECT_EQ(Vector2(1e-7f, 0).Normalized(), Vector2::zero);
}

TEST(Vector4Ops, ArithmeticAndDot) {
  const Vector4 a{1, 2, 3, 4};
  EXPECT_EQ(a + Vector4::one, Vector4(2, 3, 4, 5));
  // Doubling and subtracting small whole numbers is exact in floats, so no tolerance is needed.
  EXPECT_EQ(a * 2.0f - a, a);
  EXPECT_FLOAT_EQ(Vector4::Dot(a, Vector4::one), 10.0f);
  EXPECT_EQ(Vector4(Vector3{1, 2, 3}, 1).XYZ(), (Vector3{1, 2, 3}));
}

}  // namespace
}  // namespace engine
