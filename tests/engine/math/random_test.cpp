/*
 * Checks the random number generator for repeatable sequences, range limits and evenly spread
 * shapes. The generator is shared static state, so each test seeds it before drawing and does not
 * depend on which test ran earlier. Fixed seeds also make the statistical limits give the same
 * outcome on each run.
 */
#include "engine/math/random.hpp"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

namespace engine {
namespace {

// Advances the shared generator by count draws, so what it returns depends on the seed and on
// earlier calls.
std::vector<uint32_t> Draw(int count) {
  std::vector<uint32_t> out;
  for (int i = 0; i < count; ++i) {
    out.push_back(Random::NextUInt());
  }
  return out;
}

TEST(RandomSeed, SameSeedSameSequence) {
  Random::InitState(42);
  const std::vector<uint32_t> a = Draw(100);
  Random::InitState(42);
  EXPECT_EQ(Draw(100), a);
  Random::InitState(43);
  EXPECT_NE(Draw(100), a);
  Random::InitState(0);
  const std::vector<uint32_t> zeroSeed = Draw(4);
  Random::InitState(-1);
  EXPECT_NE(Draw(4), zeroSeed);
}

TEST(RandomSeed, StateReplaysAndRejectsAllZero) {
  Random::InitState(7);
  // Moves past the freshly seeded state, so the saved state is one from mid-sequence.
  Draw(13);
  const Random::State saved = Random::GetState();
  const float v1 = Random::Value();
  const int r1 = Random::Range(0, 1000);
  // The replay has to repeat the same calls in the same order, since each one consumes the
  // generator's state.
  EXPECT_TRUE(Random::SetState(saved));
  EXPECT_EQ(Random::Value(), v1);
  EXPECT_EQ(Random::Range(0, 1000), r1);
  const Random::State before = Random::GetState();
  // A refused state returns false and leaves the current one in place.
  EXPECT_FALSE(Random::SetState(Random::State{}));
  EXPECT_EQ(Random::GetState(), before);
}

TEST(RandomRange, IntExcludesUpperEndAndCoversRange) {
  Random::InitState(1);
  std::array<int, 5> seen{};
  for (int i = 0; i < 1000; ++i) {
    const int v = Random::Range(0, 5);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 5);
    ++seen[static_cast<size_t>(v)];
  }
  for (int count : seen) {
    // Five values share 1000 draws, about 200 each, so 150 leaves room for chance.
    EXPECT_GT(count, 150);
  }
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(Random::Range(-3, -2), -3);
    // This span is 2^32 - 1, which does not fit in an int, so the range must be computed in a
    // wider or unsigned type.
    const int wide = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
  }
  // An empty or reversed integer range returns its first argument.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(9, 2), 9);
}

TEST(RandomRange, FloatStaysWithinAndReachesBothEnds) {
  Random::InitState(2);
  // Both start outside the range on the far side, so the first draw replaces them.
  float lo = 10;
  float hi = -10;
  for (int i = 0; i < 2000; ++i) {
    const float v = Random::Range(-2.0f, 3.0f);
    ASSERT_GE(v, -2.0f);
    ASSERT_LE(v, 3.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    // Reversed float bounds still give values between the two, unlike the integer form.
    const float swapped = Random::Range(5.0f, 1.0f);
    ASSERT_GE(swapped, 1.0f);
    ASSERT_LE(swapped, 5.0f);
    const float unit = Random::Value();
    ASSERT_GE(unit, 0.0f);
    ASSERT_LE(unit, 1.0f);
  }
  // The lowest 0.01 of a range 5 wide should receive about 2000 / 500 = 4 draws, and so should the
  // highest.
  EXPECT_LT(lo, -1.99f);
  EXPECT_GT(hi, 2.99f);
  EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
}

TEST(RandomShapes, DirectionsPointsRotationsAndColors) {
  Random::InitState(3);
  Vector3 sum;
  for (int i = 0; i < 2000; ++i) {
    const Vector3 on = Random::OnUnitSphere();
    ASSERT_NEAR(on.Magnitude(), 1.0f, 1e-5f);
    sum += on;
    ASSERT_LE(Random::InsideUnitSphere().Magnitude(), 1.0f + 1e-6f);
    ASSERT_LE(Random::InsideUnitCircle().Magnitude(), 1.0f + 1e-6f);
    const Quaternion q = Random::RotationUniform();
    ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    const Color c = Random::ColorHSV();
    ASSERT_TRUE(c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1);
    ASSERT_EQ(c.a, 1.0f);
  }
  // The mean of 2000 even directions has a length near 1 / sqrt(2000), about 0.02.
  EXPECT_LT((sum / 2000.0f).Magnitude(), 0.1f);  // no preferred direction
  const Color dim = Random::ColorHSV(0, 1, 0, 1, 0, 0.25f, 0.5f, 0.5f);
  // In HSV the largest colour channel equals the value, which is capped at 0.25 here.
  EXPECT_LE(std::max({dim.r, dim.g, dim.b}), 0.25f);
  EXPECT_EQ(dim.a, 0.5f);
}

}  // namespace
}  // namespace engine
