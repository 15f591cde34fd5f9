/*
 * Checks curves made of keys with a time, a value and an in and out tangent. Evaluation blends the
 * two keys around a time and holds the end values outside them. The factories and the editing
 * calls rest on one rule: keys stay sorted by time and no two share a time. Calls that add or move
 * a key return its index after sorting, or -1 when they refuse.
 */
#include "engine/math/animation_curve.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(AnimationCurveEvaluate, HermiteUsesOutOfLeftAndInOfRightScaledByInterval) {
  // The unused tangents are extreme so using the wrong one is obvious.
  const AnimationCurve curve{Keyframe{0, 0, 100, 1}, Keyframe{2, 0, -1, -100}};
  // Halfway, the tangents weigh 0.125 and -0.125, each times the interval of 2: 0.25 * 1 + -0.25 *
  // -1 = 0.5. Without the interval it would be 0.25.
  EXPECT_NEAR(curve.Evaluate(1), 0.5f, 1e-6f);
  const AnimationCurve flat{Keyframe{0, 0}, Keyframe{1, 1}};
  EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_LT(flat.Evaluate(0.1f), 0.1f);  // eases in
  EXPECT_EQ(flat.Evaluate(0), 0.0f);
  EXPECT_EQ(flat.Evaluate(1), 1.0f);
}

TEST(AnimationCurveEvaluate, ClampedEndsAndDegenerateCurves) {
  const AnimationCurve curve{Keyframe{1, 5}, Keyframe{3, -2}};
  EXPECT_EQ(curve.Evaluate(-100), 5.0f);
  EXPECT_EQ(curve.Evaluate(100), -2.0f);
  // NaN compares false with every time, and the first key's value is the defined answer for it.
  EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 5.0f);
  EXPECT_EQ(AnimationCurve{}.Evaluate(1), 0.0f);
  const AnimationCurve single{Keyframe{4, 7}};
  EXPECT_EQ(single.Evaluate(-1), 7.0f);
  EXPECT_EQ(single.Evaluate(9), 7.0f);
  const float inf = std::numeric_limits<float>::infinity();
  const AnimationCurve step{Keyframe{0, 1, 0, inf}, Keyframe{1, 2}};
  // An infinite tangent turns the segment into a step that holds the left value instead of
  // blending.
  EXPECT_EQ(step.Evaluate(0.9f), 1.0f);
}

TEST(AnimationCurveFactories, LinearConstantEaseInOut) {
  const AnimationCurve line = AnimationCurve::Linear(2, 10, 6, 30);
  for (int i = 0; i <= 8; ++i) {
    // Runs from 2 to 6 in half steps, both ends included. The slope is (30 - 10) / (6 - 2) = 5.
    const float t = 2.0f + 0.5f * static_cast<float>(i);
    EXPECT_NEAR(line.Evaluate(t), 10.0f + 5.0f * (t - 2.0f), 1e-4f) << t;
  }
  // Equal start and end times leave one key.
  EXPECT_EQ(AnimationCurve::Linear(1, 4, 1, 9).Length(), 1);
  const AnimationCurve constant = AnimationCurve::Constant(0, 5, 3);
  EXPECT_EQ(constant.Evaluate(2.5f), 3.0f);
  EXPECT_EQ(constant.Length(), 2);
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 10);
  EXPECT_NEAR(ease.Evaluate(0.5f), 5.0f, 1e-5f);
  // The start is flat: the curve gives about 0.003 here, where a straight line would give 0.1.
  EXPECT_LT(ease.Evaluate(0.01f), 0.01f);
}

TEST(AnimationCurveKeys, AddKeepsSortedAndRejectsBadTimes) {
  AnimationCurve curve;
  EXPECT_EQ(curve.AddKey(2, 20), 0);
  // Time 0 sorts before time 2, so the new key takes index 0 and pushes the older one up.
  EXPECT_EQ(curve.AddKey(0, 0), 0);
  EXPECT_EQ(curve.AddKey(1, 10), 1);
  EXPECT_EQ(curve.AddKey(Keyframe{3, 30}), 3);
  EXPECT_EQ(curve.AddKey(1, 99), -1);  // time taken
  EXPECT_EQ(curve.AddKey(std::numeric_limits<float>::quiet_NaN(), 1), -1);
  ASSERT_EQ(curve.Length(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(curve.keys()[static_cast<size_t>(i)].time, static_cast<float>(i));
  }
  const AnimationCurve fromList{Keyframe{5, 1}, Keyframe{1, 2}, Keyframe{5, 3}};
  ASSERT_EQ(fromList.Length(), 2);
  EXPECT_EQ(fromList.keys()[1].value, 1.0f);  // the first key at time 5 wins
}

TEST(AnimationCurveKeys, MoveAndRemove) {
  AnimationCurve curve{Keyframe{0, 0}, Keyframe{1, 10}, Keyframe{2, 20}};
  // The key goes behind those at 1 and 2, so its index changes from 0 to 2.
  EXPECT_EQ(curve.MoveKey(0, Keyframe{5, 50}), 2);
  EXPECT_EQ(curve.keys()[0].time, 1.0f);
  EXPECT_EQ(curve.keys()[2].value, 50.0f);
  EXPECT_EQ(curve.MoveKey(1, Keyframe{2, 1}), 1);  // its own time is fine
  EXPECT_EQ(curve.MoveKey(1, Keyframe{5, 1}), -1);  // another key's time
  EXPECT_EQ(curve.MoveKey(3, Keyframe{9, 1}), -1);
  EXPECT_EQ(curve.MoveKey(-1, Keyframe{9, 1}), -1);
  // The refused moves must not have dropped the key they were asked to move.
  EXPECT_EQ(curve.Length(), 3);
  EXPECT_FALSE(curve.RemoveKey(3));
  EXPECT_TRUE(curve.RemoveKey(0));
  EXPECT_EQ(curve.Length(), 2);
  EXPECT_EQ(curve.keys()[0].time, 2.0f);
}

}  // namespace
}  // namespace engine
