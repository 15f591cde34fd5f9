#pragma once

#include <cstdint>

#include "engine/math/color.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

/// The one process-wide random generator: every draw of the game goes through it, so a run
/// seeded with InitState is reproducible. Xorshift128 (Marsaglia, period 2^128 - 1) whose four
/// state words are filled from the seed by splitmix64. Until InitState is called it behaves as
/// if seeded with 0. Not thread-safe: main thread only.
class Random {
 public:
  /// The full generator state; copy it out and back to replay a sequence.
  struct State {
    uint32_t s0 = 0;
    uint32_t s1 = 0;
    uint32_t s2 = 0;
    uint32_t s3 = 0;
    /// Exact equality.
    bool operator==(const State&) const = default;
  };

  Random() = delete;

  /// Reseeds; the same seed always yields the same sequence.
  static void InitState(int seed);
  /// The current state.
  static State GetState();
  /// Restores a state from GetState; returns false (state unchanged) for the all-zero state,
  /// which xorshift cannot leave.
  static bool SetState(const State& state);

  /// Next raw 32-bit draw.
  static uint32_t NextUInt();
  /// Uniform in [0, 1], both ends reachable (24-bit resolution).
  static float Value();
  /// Uniform between min and max, both ends included; min > max is allowed and still returns a
  /// value between them.
  static float Range(float min, float max);
  /// Uniform integer in [min, max), upper end excluded; max <= min returns min.
  static int Range(int min, int max);
  /// Uniform point inside or on the unit circle.
  static Vector2 InsideUnitCircle();
  /// Uniform point inside or on the unit sphere.
  static Vector3 InsideUnitSphere();
  /// Uniform unit-length direction.
  static Vector3 OnUnitSphere();
  /// Uniformly distributed rotation.
  static Quaternion RotationUniform();
  /// Opaque colour with hue, saturation and value each uniform in 0..1.
  static Color ColorHSV();
  /// Colour with hue, saturation, value and alpha uniform in the given 0..1 ranges.
  static Color ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax,
                        float valueMin, float valueMax, float alphaMin = 1.0f, float alphaMax = 1.0f);
};

}  // namespace engine
