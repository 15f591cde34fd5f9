#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

/// One key of an AnimationCurve: value at time, with slopes (value units per time unit) on the
/// incoming and outgoing side. An infinite tangent makes the segment a step.
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;

  /// A key at time 0 with value 0 and flat tangents.
  constexpr Keyframe() = default;
  /// A key with flat tangents.
  constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
  /// A key with explicit tangents (slopes).
  constexpr Keyframe(float time_, float value_, float in, float out)
      : time(time_), value(value_), inTangent(in), outTangent(out) {}
};

/// A scalar curve through keyframes kept sorted by time, evaluated with cubic Hermite segments.
/// Outside the key range the curve holds the first or last value.
class AnimationCurve {
 public:
  /// A curve without keys (evaluates to 0).
  AnimationCurve() = default;
  /// A curve from keys in any order; keys with a non-finite time or a time already taken are
  /// dropped (the first one wins).
  AnimationCurve(std::initializer_list<Keyframe> keys);
  /// Same as the initializer-list form.
  explicit AnimationCurve(const std::vector<Keyframe>& keys);

  /// Adds a key with flat tangents; returns its index, or -1 when time is not finite or a key
  /// already sits at exactly that time.
  int AddKey(float time, float value);
  /// Adds a key; returns its index, or -1 (curve unchanged) as for AddKey(time, value).
  int AddKey(const Keyframe& key);
  /// Replaces key index with key and re-sorts; returns the key's new index, or -1 (curve
  /// unchanged) when index is out of range, the time is not finite or another key has it.
  int MoveKey(int index, const Keyframe& key);
  /// Removes key index; false (curve unchanged) when index is out of range.
  bool RemoveKey(int index);

  /// The keys, sorted by time.
  const std::vector<Keyframe>& keys() const { return keys_; }
  /// Number of keys.
  int Length() const { return static_cast<int>(keys_.size()); }

  /// Value at time t: 0 without keys, the held end value outside the key range, else the
  /// Hermite segment between the surrounding keys.
  float Evaluate(float t) const;

  /// Straight line from (t0, v0) to (t1, v1): both tangents equal the slope. t0 == t1 gives a
  /// single key (t0, v0).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// Value v from t0 to t1 (a single key when t0 == t1).
  static AnimationCurve Constant(float t0, float t1, float v);
  /// Ease from (t0, v0) to (t1, v1) with flat tangents (a single key when t0 == t1).
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

 private:
  // Index at which a key at time would be inserted, or -1 when time is taken or not finite.
  int InsertionIndex(float time, int ignoreIndex) const;

  std::vector<Keyframe> keys_;
};

}  // namespace engine
