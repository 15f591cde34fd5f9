/*
 * Implements a damped spring step and 2D gradient noise. The spring keeps its only memory in the
 * caller's velocity variable, so the same variable has to be passed on each step of one motion.
 * The noise wraps both coordinates into a 256-unit period, hashes the four surrounding lattice
 * corners through a constant table, and blends their gradients with eased weights.
 */
#include "engine/math/mathf.hpp"

#include <array>
#include <cstdint>

namespace engine {

namespace {

// Permutation of 0..255 repeated twice, shuffled at compile time by a fixed LCG so the noise is
// identical on every build and platform.
constexpr std::array<uint8_t, 512> MakePermutation() {
  std::array<uint8_t, 256> p{};
  for (int i = 0; i < 256; ++i) {
    p[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  }
  uint32_t state = 0x5EED1234u;
  // Swapping entry i with some j in 0..i keeps p a permutation. The shift drops the low bits of
  // state, which repeat with short periods in a power-of-two LCG.
  for (int i = 255; i > 0; --i) {
    state = state * 1664525u + 1013904223u;
    const auto j = static_cast<size_t>((state >> 8) % static_cast<uint32_t>(i + 1));
    const uint8_t tmp = p[static_cast<size_t>(i)];
    p[static_cast<size_t>(i)] = p[j];
    p[j] = tmp;
  }
  std::array<uint8_t, 512> doubled{};
  // The second copy spares masking later: the largest index formed is 255 + 255 + 1 = 511.
  for (size_t i = 0; i < 512; ++i) {
    doubled[i] = p[i & 255u];
  }
  return doubled;
}

constexpr std::array<uint8_t, 512> kPerm = MakePermutation();

// First and second derivatives vanish at t = 0 and 1, so neighbouring noise cells join without
// creases.
double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Dot product of one of eight gradient directions with the offset (x, y).
double Gradient(uint8_t hash, double x, double y) {
  switch (hash & 7u) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
  }
}

// Wraps a coordinate into [0, 256), the period of the permutation, before any int conversion.
double WrapPeriod(float v) {
  const double d = v;
  const double w = d - 256.0 * std::floor(d / 256.0);
  // A tiny negative input such as -1e-20 rounds up to exactly 256 in the line above, which is
  // outside the half-open range.
  return w >= 256.0 ? 0.0 : w;
}

}  // namespace

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
  // Written as a negation so that NaN also returns early.
  if (!(deltaTime > 0.0f)) {
    return current;
  }
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float k = omega * deltaTime;
  // Polynomial fit of exp(-k), accurate for the k range of per-frame steps.
  const float decay = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  // Limiting the distance limits the speed; the spring then chases a temporary target at most
  // maxChange away.
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // The comparisons agree when the step crossed the real target, which ends the motion there.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    currentVelocity = 0.0f;
  }
  return output;
}

float Mathf::PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) {
    return 0.5f;
  }
  const double wx = WrapPeriod(x);
  const double wy = WrapPeriod(y);
  const double fx = std::floor(wx);
  const double fy = std::floor(wy);
  const auto xi = static_cast<size_t>(fx) & 255u;
  const auto yi = static_cast<size_t>(fy) & 255u;
  const double dx = wx - fx;
  const double dy = wy - fy;
  const double u = Fade(dx);
  const double v = Fade(dy);
  // Index xi + 1 may reach 256, which reads the same value as entry 0, so the noise matches across
  // the period seam.
  const uint8_t aa = kPerm[kPerm[xi] + yi];
  const uint8_t ab = kPerm[kPerm[xi] + yi + 1];
  const uint8_t ba = kPerm[kPerm[xi + 1] + yi];
  const uint8_t bb = kPerm[kPerm[xi + 1] + yi + 1];
  const double x1 = Gradient(aa, dx, dy) + u * (Gradient(ba, dx - 1, dy) - Gradient(aa, dx, dy));
  const double x2 =
      Gradient(ab, dx, dy - 1) + u * (Gradient(bb, dx - 1, dy - 1) - Gradient(ab, dx, dy - 1));
  const double n = x1 + v * (x2 - x1);
  // At integer coordinates the offsets and weights are 0, so n = 0 and the result is 0.5.
  return Clamp01(static_cast<float>((n + 1.0) * 0.5));
}

}  // namespace engine
