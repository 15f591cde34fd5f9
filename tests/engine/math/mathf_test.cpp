/*
 * Checks the scalar helpers: rounding, wrapping of values and angles, interpolation, damped motion
 * and noise. Many expectations sit on edges such as ties, empty ranges, NaN and values too large
 * for an int, where a plain formula would give another answer or none. SmoothDamp is the one
 * helper here that keeps state between calls, through the velocity the caller passes by reference.
 * Its tests therefore run many steps in a row as well as single ones.
 */
#include "engine/math/mathf.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(MathfRound, HalvesGoToEven) {
  struct Case {
    float in;
    int out;
  };
  // Ties go to the even neighbour on both sides of zero: 2.5 gives 2 and 3.5 gives 4. Other values
  // go to the nearest whole number.
  const Case cases[] = {{2.5f, 2},  {3.5f, 4},   {-2.5f, -2}, {-3.5f, -4}, {0.5f, 0},
                        {1.5f, 2},  {-0.5f, 0},  {2.4f, 2},   {2.6f, 3},   {-2.6f, -3},
                        {0.0f, 0},  {1e9f, 1000000000}};
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
    EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.out)) << c.in;
  }
  // Casting a float outside the int range is undefined, so the result stops at the limits, and NaN
  // gives 0.
  EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
  EXPECT_EQ(Mathf::RoundToInt(-1e20f), std::numeric_limits<int>::min());
  EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
  EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(1.0001f), 2);
}

TEST(MathfWrap, RepeatPingPongAndDeltaAngle) {
  EXPECT_FLOAT_EQ(Mathf::Repeat(5.5f, 5), 0.5f);
  // The result stays from 0 up to but not including the length: -0.5 wraps to 4.5, and 10 to 0.
  EXPECT_FLOAT_EQ(Mathf::Repeat(-0.5f, 5), 4.5f);
  EXPECT_FLOAT_EQ(Mathf::Repeat(10, 5), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::Repeat(-10, 5), 0.0f);
  // A length of 0 has nothing to wrap into and gives 0.
  EXPECT_EQ(Mathf::Repeat(3, 0), 0.0f);
  // Goes up to 2 and back down, so 3 has returned to 1 and 4 to 0.
  EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(4, 2), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(1.5f, 2), 1.5f);
  struct Case {
    float current, target, delta;
  };
  // The shortest turn lies above -180 and goes up to 180: 190 becomes -170, and a half turn is
  // positive even when the target is -180. Full turns drop out, so 750 leaves 30.
  const Case cases[] = {{0, 190, -170}, {10, 350, -20}, {350, 10, 20},  {0, 180, 180},
                        {0, -180, 180}, {0, 540, 180},  {0, 750, 30},   {-720, 45, 45},
                        {90, 90, 0}};
  for (const Case& c : cases) {
    EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f) << c.current << " -> " << c.target;
  }
  // Halfway from 350 to 10 is the zero direction. Comparing through DeltaAngle accepts it as
  // either 0 or 360.
  EXPECT_NEAR(Mathf::DeltaAngle(Mathf::LerpAngle(350, 10, 0.5f), 0), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f);
  // The angles are 20 apart, so a step of 50 stops at the target.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10.0f);
}

TEST(MathfInterpolation, LerpInverseLerpSmoothStepMoveTowards) {
  // Equal ends would divide by zero, and give 0 instead.
  EXPECT_EQ(Mathf::InverseLerp(3, 3, 10), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
  // A falling range works as well: (15 - 20) / (10 - 20) = 0.5.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 15), 0.5f);
  EXPECT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
  EXPECT_EQ(Mathf::InverseLerp(10, 20, -30), 0.0f);
  EXPECT_EQ(Mathf::Lerp(0, 10, 2), 10.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 2), 20.0f);
  EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
  // The smooth start gives 10 * (3 * 0.01 - 2 * 0.001) = 0.28, where a straight line gives 1.
  EXPECT_LT(Mathf::SmoothStep(0, 10, 0.1f), 1.0f);
  EXPECT_EQ(Mathf::SmoothStep(0, 10, 7), 10.0f);
  EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
  EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
  EXPECT_EQ(Mathf::MoveTowards(0, 10, 30), 10.0f);
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Mathf::Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
  EXPECT_EQ(Mathf::Clamp01(0.25f), 0.25f);
}

TEST(MathfSmoothDamp, ConvergesWithoutOvershootAndKeepsVelocity) {
  // Both directions are run, since the overshoot test depends on the sign of the distance.
  for (const float target : {10.0f, -10.0f}) {
    float pos = 0;
    float vel = 0;
    for (int i = 0; i < 600; ++i) {
      // 600 steps of 1/60 make ten seconds, many times the smoothing time of 0.3. vel is updated
      // by each call and has to be handed on to the next.
      const float next = Mathf::SmoothDamp(pos, target, vel, 0.3f, Mathf::Infinity, 1.0f / 60);
      ASSERT_LE(std::fabs(target - next), std::fabs(target - pos)) << "step " << i;
      // The distance left keeps the sign of the target until it is reached, so a negative product
      // means the value went past.
      ASSERT_GE((target - next) * target, 0.0f) << "overshot at step " << i;
      pos = next;
    }
    EXPECT_NEAR(pos, target, 1e-3f);
    EXPECT_NEAR(vel, 0.0f, 1e-2f);
  }
  // The velocity carries momentum: a moving start covers more ground than a still one.
  float moving = 5;
  float still = 0;
  const float a = Mathf::SmoothDamp(0, 10, moving, 0.5f, Mathf::Infinity, 0.1f);
  const float b = Mathf::SmoothDamp(0, 10, still, 0.5f, Mathf::Infinity, 0.1f);
  EXPECT_GT(a, b);
  // Even a call that starts from rest must write back the speed it has built up.
  EXPECT_GT(still, 0.0f);
  // A fast approach that would jump past lands exactly on the target and stops.
  float vel = 1000;
  EXPECT_EQ(Mathf::SmoothDamp(0, 10, vel, 0.3f, Mathf::Infinity, 0.1f), 10.0f);
  EXPECT_EQ(vel, 0.0f);
  // No time passing changes nothing.
  vel = 3;
  EXPECT_EQ(Mathf::SmoothDamp(1, 10, vel, 0.3f, Mathf::Infinity, 0), 1.0f);
  EXPECT_EQ(vel, 3.0f);
}

TEST(MathfSmoothDamp, MaxSpeedLimitsTravel) {
  float pos = 0;
  float vel = 0;
  for (int i = 0; i < 60; ++i) {
    pos = Mathf::SmoothDamp(pos, 1000, vel, 0.2f, 5, 1.0f / 60);
    // Allows one percent above the limit of 5.
    ASSERT_LE(vel, 5.0f * 1.01f);
  }
  // 60 steps make one second, so a speed of 5 covers at most 5 units. The lower bound shows that
  // it gets near that speed soon.
  EXPECT_LE(pos, 5.0f);
  EXPECT_GT(pos, 3.0f);
}

TEST(MathfMisc, SignApproximatelyPowersAndLists) {
  EXPECT_EQ(Mathf::Sign(0), 1.0f);
  // Negative zero compares equal to zero and so counts as positive.
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-3), -1.0f);
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  // This is the smallest denormal float, which stays above zero only while denormals are not
  // flushed.
  EXPECT_EQ(Mathf::Epsilon, 1.401298e-45f);
  EXPECT_GT(Mathf::Epsilon, 0.0f);
  struct PowCase {
    int value;
    bool isPow;
    int next;
  };
  // Zero and negatives are not powers, and their next power is 1. A power is its own next one,
  // while 1025 goes on to 2048.
  const PowCase pows[] = {{-4, false, 1}, {0, false, 1}, {1, true, 1},        {2, true, 2},
                          {3, false, 4},  {1024, true, 1024}, {1025, false, 2048}};
  for (const PowCase& p : pows) {
    EXPECT_EQ(Mathf::IsPowerOfTwo(p.value), p.isPow) << p.value;
    EXPECT_EQ(Mathf::NextPowerOfTwo(p.value), p.next) << p.value;
  }
  EXPECT_EQ(Mathf::Max({3.0f, 9.0f, -1.0f}), 9.0f);
  EXPECT_EQ(Mathf::Min({3, 9, -1}), -1);
  // The element type is written out because an empty brace list cannot show it. With nothing to
  // compare, the result is 0.
  EXPECT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.0f);
  EXPECT_NEAR(Mathf::Atan2(1, 0) * Mathf::Rad2Deg, 90.0f, 1e-4f);
  EXPECT_NEAR(Mathf::Sin(30 * Mathf::Deg2Rad), 0.5f, 1e-6f);
  EXPECT_NEAR(Mathf::Log(8, 2), 3.0f, 1e-6f);
}

TEST(MathfPerlin, DeterministicSmoothAndInRange) {
  // Starting at the opposite ends of the range lets the first sample replace both.
  float lo = 1;
  float hi = 0;
  for (int i = 0; i < 64; ++i) {
    for (int j = 0; j < 64; ++j) {
      // The steps keep samples off the whole-number grid, where the noise is 0.5: both coordinates
      // are whole only at i = j = 0. x also starts below zero, which covers negative input.
      const float x = static_cast<float>(i) * 0.37f - 5.0f;
      const float y = static_cast<float>(j) * 0.41f + 100.0f;
      const float n = Mathf::PerlinNoise(x, y);
      ASSERT_GE(n, 0.0f);
      ASSERT_LE(n, 1.0f);
      ASSERT_EQ(n, Mathf::PerlinNoise(x, y));
      // A step of 0.001 may change the value by less than 0.01, which a jump at a cell border
      // would break.
      ASSERT_LT(std::fabs(Mathf::PerlinNoise(x + 1e-3f, y) - n), 1e-2f);
      lo = std::min(lo, n);
      hi = std::max(hi, n);
    }
  }
  // Rules out noise that is in range and smooth only because it hardly varies.
  EXPECT_GT(hi - lo, 0.4f);
  // Gradient noise is zero, hence 0.5, on the integer lattice.
  EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3, 7), 0.5f);
  // These coordinates are far beyond what an int can hold, yet the result must stay in range.
  // Infinity, below, gives the middle value.
  const float far = Mathf::PerlinNoise(1e30f, -1e30f);
  EXPECT_TRUE(far >= 0.0f && far <= 1.0f);
  EXPECT_EQ(Mathf::PerlinNoise(Mathf::Infinity, 0), 0.5f);
}

}  // namespace
}  // namespace engine
