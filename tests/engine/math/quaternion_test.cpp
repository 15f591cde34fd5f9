/*
 * Checks quaternion rotations in degrees: conversion to and from Euler angles, turning of vectors,
 * look and from-to construction, angle measurement and interpolation. Tables of inputs and
 * expected results drive the first tests, while later ones compare two ways of reaching the same
 * rotation. Rotations are mostly compared through SameRotation and vectors through Near, because
 * one rotation can be written with different numbers. Degenerate input, such as zero vectors,
 * opposite directions and gimbal lock, is covered beside the ordinary cases.
 */
#include "engine/math/quaternion.hpp"

#include <gtest/gtest.h>

#include "engine/math/mathf.hpp"
#include "tests/engine/math/math_expect.hpp"

namespace engine {
namespace {

using test::Near;
using test::SameRotation;

// Both vectors hold degrees as pitch, yaw and roll in x, y and z.
struct EulerCase {
  Vector3 input;
  Vector3 expected;  // canonical angles reported by EulerAngles
};

// Angles are expected in 0 to 360, so -30 reads back as 330 and 720.5 as 0.5. Pitch is limited to
// a quarter turn either way, which shows as 0 to 90 or 270 to 360. In gimbal lock roll is reported
// as 0 and yaw takes the combined turn: 30 - 40 = -10 becomes 350.
const EulerCase kEulerCases[] = {
    {{0, 0, 0}, {0, 0, 0}},
    {{30, 45, 60}, {30, 45, 60}},
    {{10, 200, 300}, {10, 200, 300}},
    {{-30, -45, -60}, {330, 315, 300}},
    {{0, -90, 0}, {0, 270, 0}},
    {{0, 360, 0}, {0, 0, 0}},
    {{0, 720.5f, -0.5f}, {0, 0.5f, 359.5f}},
    {{89, 10, 20}, {89, 10, 20}},
    {{89.9f, 120, 45}, {89.9f, 120, 45}},
    {{-89.9f, 15, 5}, {270.1f, 15, 5}},
    {{90, 30, 0}, {90, 30, 0}},
    {{-90, 30, 0}, {270, 30, 0}},
    {{90, 30, 40}, {90, 350, 0}},   // gimbal lock: only y - z survives
    {{-90, 30, 40}, {270, 70, 0}},  // gimbal lock: only y + z survives
    {{180, 0, 0}, {0, 180, 180}},   // same rotation, canonical pitch in -90..90
};

// Measures around the circle, so 359.99 and 0 are 0.01 apart rather than 359.99.
float AngleGap(float a, float b) { return std::fabs(Mathf::DeltaAngle(a, b)); }

TEST(QuaternionEuler, RoundTripsThroughEulerAngles) {
  for (const EulerCase& c : kEulerCases) {
    SCOPED_TRACE(testing::Message() << "input " << c.input.x << ", " << c.input.y << ", " << c.input.z);
    const Quaternion q = Quaternion::Euler(c.input);
    const Vector3 e = q.EulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
      // The tolerance is wide because rounding near a pitch of 90 degrees turns into a much larger
      // error in the angles.
      EXPECT_LT(AngleGap(e[i], c.expected[i]), 2e-2f) << "component " << i << " = " << e[i];
    }
    // Different angles may name one rotation, as (180, 0, 0) and (0, 180, 180) do, so the rebuilt
    // rotation is compared instead of the input.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q));
  }
}

TEST(QuaternionEuler, TinyNegativeAnglesStayBelow360) {
  // Floats near 360 are about 3e-5 apart, so adding 360 to -1e-7 rounds to exactly 360. The upper
  // limit is exclusive, so such a result has to end up below it.
  const float tiny[] = {-1e-7f, -1e-5f, -1e-3f, 359.99999f, 720.0f};
  for (float a : tiny) {
    const Vector3 e = Quaternion::Euler(a, a, a).EulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f) << a;
      EXPECT_LT(e[i], 360.0f) << a;
    }
  }
}

TEST(QuaternionEuler, AppliesZThenXThenY) {
  // The rightmost factor acts first: roll 60 about Z, then pitch 30 about X, then yaw 45 about Y.
  EXPECT_TRUE(SameRotation(Quaternion::Euler(30, 45, 60),
                           Quaternion::AngleAxis(45, Vector3::up) * Quaternion::AngleAxis(30, Vector3::right) *
                               Quaternion::AngleAxis(60, Vector3::forward)));
  // Pitch 90 turns up to forward, then yaw 90 turns that to right; the other order gives forward.
  EXPECT_TRUE(Near(Quaternion::Euler(90, 90, 0) * Vector3::up, Vector3::right));
}

// One row of the table: rotation applied to input has to give expected.
struct AxisCase {
  Quaternion rotation;
  Vector3 input;
  Vector3 expected;
};

TEST(QuaternionRotate, FollowsLeftHandedConventions) {
  // The axis (0, 5, 0) shows that axis length does not change the turn. A turn of 120 degrees
  // about (1, 1, 1) moves each axis onto the next, so right becomes up. A zero axis gives no
  // rotation at all.
  const AxisCase cases[] = {
      {Quaternion::Euler(0, 90, 0), Vector3::forward, Vector3::right},  // positive yaw turns right
      {Quaternion::Euler(0, -90, 0), Vector3::forward, Vector3::left},
      {Quaternion::Euler(0, 180, 0), Vector3::right, Vector3::left},
      {Quaternion::Euler(90, 0, 0), Vector3::forward, Vector3::down},  // positive pitch looks down
      {Quaternion::Euler(0, 0, 90), Vector3::right, Vector3::up},
      {Quaternion::AngleAxis(90, Vector3::up), Vector3::forward, Vector3::right},
      {Quaternion::AngleAxis(90, Vector3{0, 5, 0}), Vector3::forward, Vector3::right},
      {Quaternion::AngleAxis(120, Vector3::one), Vector3::right, Vector3::up},
      {Quaternion::AngleAxis(45, Vector3::zero), Vector3::forward, Vector3::forward},
      {Quaternion::identity, Vector3{1, 2, 3}, Vector3{1, 2, 3}},
  };
  for (const AxisCase& c : cases) {
    EXPECT_TRUE(Near(c.rotation * c.input, c.expected));
  }
  // Ties the cross product to the same axis order that the rotations above use.
  EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
}

TEST(QuaternionRotate, CompositionInverseAndEquality) {
  const Quaternion a = Quaternion::Euler(10, 20, 30);
  const Quaternion b = Quaternion::Euler(-40, 75, 5);
  const Vector3 v{0.3f, -2, 7};
  // A product applies its right factor first, so b turns v before a does.
  EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
  EXPECT_TRUE(Near(Quaternion::Inverse(a) * (a * v), v));
  EXPECT_TRUE(SameRotation(a * Quaternion::Inverse(a), Quaternion::identity));
  // Negating all four components leaves the rotation the same, and == has to treat the pair as
  // equal.
  EXPECT_TRUE(a == Quaternion(-a.x, -a.y, -a.z, -a.w));
  EXPECT_FALSE(a == b);
  // A zero quaternion has no direction to normalise, so identity is the fallback.
  EXPECT_TRUE(SameRotation(Quaternion(0, 0, 0, 0).Normalized(), Quaternion::identity));
}

TEST(QuaternionLookRotation, PointsForwardAndKeepsUp) {
  // None of these directions is vertical, so an upright orientation exists for each of them.
  const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 2, 3}, {-4, -1, 0.5f}, {0, 0.2f, 1}};
  for (const Vector3& d : dirs) {
    const Quaternion q = Quaternion::LookRotation(d);
    EXPECT_TRUE(Near(q * Vector3::forward, d.Normalized()));
    const Vector3 up = q * Vector3::up;
    // Up stays above the horizon and right stays level, which together mean no roll and no
    // upside-down result.
    EXPECT_GT(up.y, 0.0f);
    EXPECT_NEAR(Vector3::Dot(q * Vector3::right, Vector3::up), 0.0f, 1e-5f);
  }
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward), Quaternion::identity));
  // A zero direction gives identity instead of dividing by a zero length.
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero), Quaternion::identity));
  // Facing back is a half turn about up, which carries right to left.
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::back) * Vector3::right, Vector3::left));
  // The second argument replaces the default up vector; here it is already perpendicular to
  // forward, so it is met exactly.
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::forward, Vector3::right) * Vector3::up, Vector3::right));
  // Forward parallel to up still faces forward.
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up) * Vector3::forward, Vector3::up));
}

TEST(QuaternionFromTo, TurnsOneDirectionIntoAnother) {
  // Opposite vectors have a zero cross product, so a perpendicular axis has to be found another
  // way. The nearly equal pair tests a tiny turn, and (2, 0, 0) with (0, 5, 0) shows that lengths
  // do not matter.
  const Vector3 pairs[][2] = {{{1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {0, 0, -1}}, {{0, 1, 0}, {0, -1, 0}},
                              {{1, 1, 0}, {1, 1, 0.001f}}, {{2, 0, 0}, {0, 5, 0}}};
  for (const auto& p : pairs) {
    EXPECT_TRUE(Near(Quaternion::FromToRotation(p[0], p[1]) * p[0].Normalized(), p[1].Normalized()));
  }
  // A zero vector has no direction to turn from, so the result is no rotation.
  EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity));
}

TEST(QuaternionAngle, MeasuresSmallAndLargeAngles) {
  // The cosine of the half angle, 0.005 degrees, is about 1 - 4e-9, which a float rounds to 1. An
  // arccosine of that float would give 0, so this checks that small angles survive.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::AngleAxis(0.01f, Vector3::up)), 0.01f, 1e-4f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
  // Yaws of 10 and 350 are 20 degrees apart the short way, not 340.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0)), 20.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 180, 0)), 180.0f, 1e-3f);
  float angle = 0;
  Vector3 axis;
  // The axis comes back with unit length although the one passed in was longer.
  Quaternion::AngleAxis(120, Vector3{1, 1, 0}).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 120.0f, 1e-3f);
  EXPECT_TRUE(Near(axis, Vector3{1, 1, 0}.Normalized()));
  // Identity has no axis of its own, so angle 0 is paired with right, replacing the values left by
  // the call above.
  Quaternion::identity.ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);
  EXPECT_EQ(axis, Vector3::right);
}

TEST(QuaternionInterpolation, SlerpLimitsAndShortestArc) {
  const Quaternion a = Quaternion::Euler(0, 10, 0);
  const Quaternion b = Quaternion::Euler(0, 100, 0);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0), a));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1), b));
  // Halfway between 10 and 100 degrees is 10 + 45 = 55.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 55, 0)));
  // Slerp limits t to 0 to 1, so -1 gives the start and 3 gives the end.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1), a));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 3), b));
  // Without the limit, t = 2 carries on past the end: 10 + 2 * 90 = 190.
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2), Quaternion::Euler(0, 190, 0)));
  // At the midpoint a normalised linear blend agrees with Slerp by symmetry; at other fractions
  // the two may differ.
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 55, 0), 0.1f));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 7), b));
  // 10 and 350 degrees meet at 0 the short way, not at 180.
  const Quaternion c = Quaternion::Euler(0, 350, 0);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, c, 0.5f), Quaternion::identity));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, c, 0.5f), Quaternion::identity));
  // Nearly equal rotations go through the linear branch without NaN.
  const Quaternion d = Quaternion::Euler(0, 10.001f, 0);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, d, 0.5f), a));
}

TEST(QuaternionInterpolation, RotateTowardsStepsAndStops) {
  const Quaternion from = Quaternion::identity;
  const Quaternion to = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(from, Quaternion::RotateTowards(from, to, 30)), 30.0f, 1e-3f);
  // A step larger than the remaining 90 degrees must end on the target and not pass it.
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 200), to));
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 0), from));
  // With no angle left to cover, the step must not divide by zero.
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(to, to, 5), to));
  Quaternion q = from;
  // Nine steps of 10 cover the 90 degrees, and the tenth shows that the result then holds still.
  for (int i = 0; i < 10; ++i) {
    q = Quaternion::RotateTowards(q, to, 10);
  }
  EXPECT_TRUE(SameRotation(q, to));
}

}  // namespace
}  // namespace engine
