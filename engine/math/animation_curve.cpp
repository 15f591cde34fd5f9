/*
 * Stores keyframes in a vector with strictly increasing, finite times and interpolates between
 * neighbours. Constructors, AddKey and MoveKey get each position from InsertionIndex, which is
 * what keeps that order; Evaluate depends on it for its binary search and its division by the time
 * step.
 */
#include "engine/math/animation_curve.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
  for (const Keyframe& k : keys) {
    // A refused key returns -1, which is ignored here; this is how later duplicates drop out.
    AddKey(k);
  }
}

AnimationCurve::AnimationCurve(const std::vector<Keyframe>& keys) {
  for (const Keyframe& k : keys) {
    AddKey(k);
  }
}

// Counts the keys earlier than time, leaving out ignoreIndex. For MoveKey the result is thus
// already the position after the erase: moving key 0 of times 0, 1, 2 to 1.5 gives 1.
int AnimationCurve::InsertionIndex(float time, int ignoreIndex) const {
  if (!std::isfinite(time)) {
    return -1;
  }
  int index = 0;
  for (int i = 0; i < Length(); ++i) {
    if (i == ignoreIndex) {
      continue;
    }
    const float other = keys_[static_cast<size_t>(i)].time;
    if (other == time) {
      return -1;
    }
    if (other < time) {
      ++index;
    }
  }
  return index;
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }

int AnimationCurve::AddKey(const Keyframe& key) {
  const int index = InsertionIndex(key.time, -1);
  if (index >= 0) {
    keys_.insert(keys_.begin() + index, key);
  }
  return index;
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= Length()) {
    return -1;
  }
  // Determined before the erase, so a refused move leaves the curve unchanged.
  const int target = InsertionIndex(key.time, index);
  if (target < 0) {
    return -1;
  }
  keys_.erase(keys_.begin() + index);
  keys_.insert(keys_.begin() + target, key);
  return target;
}

bool AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= Length()) {
    return false;
  }
  keys_.erase(keys_.begin() + index);
  return true;
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) {
    return 0.0f;
  }
  // NaN compares false with everything, so it is caught here before it can reach the search.
  if (std::isnan(t) || t <= keys_.front().time) {
    return keys_.front().value;
  }
  if (t >= keys_.back().time) {
    return keys_.back().value;
  }
  // Finds the first key later than t. The two end tests above guarantee that it exists and has a
  // key before it.
  const auto right = std::upper_bound(keys_.begin(), keys_.end(), t,
                                      [](float time, const Keyframe& k) { return time < k.time; });
  const Keyframe& k1 = *right;
  const Keyframe& k0 = *(right - 1);
  // Holds the left value until t reaches the right key; an infinite slope in the formula below
  // would not give a finite result.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) {
    return k0.value;
  }
  const float dt = k1.time - k0.time;
  const float s = (t - k0.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Slopes are per time unit while s runs from 0 to 1, hence the factor dt. Halfway the weights
  // are 0.5, 0.125, 0.5 and -0.125: a line from (0, 0) to (2, 4) with slope 2 gives 0 + 0.5 + 2 -
  // 0.5 = 2.
  return h00 * k0.value + h10 * k0.outTangent * dt + h01 * k1.value + h11 * k1.inTangent * dt;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  if (t0 == t1) {
    return AnimationCurve{Keyframe{t0, v0}};
  }
  // The equality test above keeps this from dividing by zero. With t1 before t0 both differences
  // change sign, so the slope still fits once the keys are sorted.
  const float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve{Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
  // With equal values and flat tangents only the two value weights count, and they add up to 1.
  return EaseInOut(t0, v, t1, v);
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) {
    return AnimationCurve{Keyframe{t0, v0}};
  }
  return AnimationCurve{Keyframe{t0, v0}, Keyframe{t1, v1}};
}

}  // namespace engine
