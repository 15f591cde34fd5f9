#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "engine/core/assert.hpp"

namespace engine {

/// Scalar math helpers and constants. Angles are degrees unless a name says radians.
struct Mathf {
  /// Pi as a float.
  static constexpr float PI = 3.14159265358979323846f;
  /// Multiply degrees by this to get radians.
  static constexpr float Deg2Rad = PI / 180.0f;
  /// Multiply radians by this to get degrees.
  static constexpr float Rad2Deg = 180.0f / PI;
  /// Smallest positive (denormal) float, 1.401298e-45.
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
  /// Positive and negative float infinity.
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

  /// value limited to min..max.
  static constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
  }
  /// value limited to min..max.
  static constexpr int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
  }
  /// value limited to 0..1.
  static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
  /// a + (b - a) t with t clamped to 0..1.
  static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  /// a + (b - a) t; t outside 0..1 extrapolates.
  static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  /// Where value lies between a and b as 0..1 (clamped); a == b gives 0.
  static constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
  }
  /// current moved towards target by at most maxDelta, never past it (negative delta moves away).
  static constexpr float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) {
      return target;
    }
    return current + Sign(target - current) * maxDelta;
  }
  /// t wrapped into [0, length]; length must be positive (otherwise 0).
  static float Repeat(float t, float length) {
    if (!(length > 0.0f)) {
      return 0.0f;
    }
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
  }
  /// t bounced back and forth between 0 and length (> 0).
  static float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
  }
  /// Shortest signed difference target - current in degrees, in (-180, 180].
  static float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) {
      delta -= 360.0f;
    }
    return delta;
  }
  /// Like MoveTowards for angles in degrees, turning the short way round.
  static float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) {
      return target;
    }
    return MoveTowards(current, current + delta, maxDelta);
  }
  /// Like Lerp for angles in degrees, going the short way round (t clamped to 0..1).
  static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
  /// Interpolates from to to with Hermite easing 3t^2 - 2t^3 (t clamped to 0..1).
  static constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return to * t + from * (1.0f - t);
  }
  /// Critically damped spring towards target, reaching it in about smoothTime seconds with the
  /// speed capped at maxSpeed (units/s); never overshoots. currentVelocity (units/s) carries the
  /// state between calls. deltaTime <= 0 leaves everything unchanged.
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                          float maxSpeed, float deltaTime);

  /// Nearest integer value, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
  static float Round(float f) {
    const float r = std::round(f);
    if (Abs(f - std::trunc(f)) == 0.5f) {
      return 2.0f * std::round(f * 0.5f);
    }
    return r;
  }
  /// Round as int, saturated to the int range (NaN gives 0).
  static int RoundToInt(float f) { return SaturateToInt(Round(f)); }
  /// Largest int not above f, saturated.
  static int FloorToInt(float f) { return SaturateToInt(std::floor(f)); }
  /// Smallest int not below f, saturated.
  static int CeilToInt(float f) { return SaturateToInt(std::ceil(f)); }
  /// 1 for zero and positive values, -1 for negative ones.
  static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
  /// True when a and b differ by less than a millionth of the larger magnitude (or 8 Epsilon).
  static constexpr bool Approximately(float a, float b) {
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
  }

  /// Absolute value, minimum and maximum of two values.
  static constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
  static constexpr int Abs(int v) { return v < 0 ? -v : v; }
  static constexpr float Min(float a, float b) { return a < b ? a : b; }
  static constexpr int Min(int a, int b) { return a < b ? a : b; }
  static constexpr float Max(float a, float b) { return a > b ? a : b; }
  static constexpr int Max(int a, int b) { return a > b ? a : b; }
  /// Smallest value of the list; an empty list gives 0.
  static constexpr float Min(std::initializer_list<float> values) {
    return values.size() == 0 ? 0.0f : std::min(values);
  }
  /// Smallest value of the list; an empty list gives 0.
  static constexpr int Min(std::initializer_list<int> values) {
    return values.size() == 0 ? 0 : std::min(values);
  }
  /// Largest value of the list; an empty list gives 0.
  static constexpr float Max(std::initializer_list<float> values) {
    return values.size() == 0 ? 0.0f : std::max(values);
  }
  /// Largest value of the list; an empty list gives 0.
  static constexpr int Max(std::initializer_list<int> values) {
    return values.size() == 0 ? 0 : std::max(values);
  }

  /// Square root, power f^p and e^p.
  static float Sqrt(float f) { return std::sqrt(f); }
  static float Pow(float f, float p) { return std::pow(f, p); }
  static float Exp(float p) { return std::exp(p); }
  /// Natural logarithm.
  static float Log(float f) { return std::log(f); }
  /// Logarithm of f in base p.
  static float Log(float f, float p) { return std::log(f) / std::log(p); }
  static float Log10(float f) { return std::log10(f); }
  /// Sine of an angle in radians.
  static float Sin(float rad) { return std::sin(rad); }
  /// Cosine of an angle in radians.
  static float Cos(float rad) { return std::cos(rad); }
  /// Tangent of an angle in radians.
  static float Tan(float rad) { return std::tan(rad); }
  /// Arc sine in radians.
  static float Asin(float f) { return std::asin(f); }
  /// Arc cosine in radians.
  static float Acos(float f) { return std::acos(f); }
  /// Arc tangent in radians.
  static float Atan(float f) { return std::atan(f); }
  /// Angle in radians of the point (x, y), -PI..PI.
  static float Atan2(float y, float x) { return std::atan2(y, x); }

  /// True for 1, 2, 4, 8, ...; false for zero and negatives.
  static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
  /// Smallest power of two at least value (1 for value <= 1); value must not exceed 2^30.
  static constexpr int NextPowerOfTwo(int value) {
    SIRENLINE_ASSERT(value <= (1 << 30), "NextPowerOfTwo argument above 2^30");
    int p = 1;
    while (p < value) {
      p <<= 1;
    }
    return p;
  }
  /// Deterministic 2D gradient noise, 0..1, smooth, repeating every 256 units on each axis.
  static float PerlinNoise(float x, float y);

 private:
  static int SaturateToInt(float f) {
    if (std::isnan(f)) {
      return 0;
    }
    if (f >= 2147483648.0f) {
      return std::numeric_limits<int>::max();
    }
    if (f < -2147483648.0f) {
      return std::numeric_limits<int>::min();
    }
    return static_cast<int>(f);
  }
};

}  // namespace engine
