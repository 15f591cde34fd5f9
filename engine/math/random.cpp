/*
 * Holds one shared generator state that each draw advances, and shapes its raw 32-bit output into
 * floats, integers, points, rotations and colours. NextUInt is the sole place that steps the
 * state; Value and the integer Range call it, and the remaining draws build on Value. Results
 * therefore depend on the seed and on the exact order and number of draws, so adding or reordering
 * one shifts everything after it.
 */
#include "engine/math/random.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kTwoPi = 6.28318530717958647692;

constexpr uint64_t SplitMix64(uint64_t& x) {
  x += 0x9E3779B97F4A7C15ull;
  uint64_t z = x;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The two SplitMix64 calls differ because each advances x. Negative seeds wrap to large unsigned
// values, so -1 becomes 4294967295.
constexpr Random::State SeedState(int seed) {
  uint64_t x = static_cast<uint32_t>(seed);
  const uint64_t a = SplitMix64(x);
  const uint64_t b = SplitMix64(x);
  Random::State s{static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
                  static_cast<uint32_t>(b >> 32)};
  // An all-zero state would make NextUInt return 0 forever.
  if (s == Random::State{}) {
    s.s0 = 1;
  }
  return s;
}

// Constant-initialised, so draws made during static initialisation already see a seeded state.
constinit Random::State gState = SeedState(0);

// Weighting both ends, rather than adding t * (hi - lo), returns lo and hi exactly at t = 0 and 1.
double LerpDraw(double lo, double hi, double t) { return lo * (1.0 - t) + hi * t; }

}  // namespace

void Random::InitState(int seed) { gState = SeedState(seed); }

Random::State Random::GetState() { return gState; }

bool Random::SetState(const State& state) {
  if (state == State{}) {
    return false;
  }
  gState = state;
  return true;
}

uint32_t Random::NextUInt() {
  uint32_t t = gState.s0 ^ (gState.s0 << 11);
  // t must be taken from s0 before the words shift down.
  gState.s0 = gState.s1;
  gState.s1 = gState.s2;
  gState.s2 = gState.s3;
  gState.s3 = gState.s3 ^ (gState.s3 >> 19) ^ t ^ (t >> 8);
  return gState.s3;
}

float Random::Value() {
  // The top 24 bits over 2^24 - 1: exact in float and reaches both 0 and 1.
  return static_cast<float>(static_cast<double>(NextUInt() >> 8) / 16777215.0);
}

float Random::Range(float min, float max) {
  const double v = LerpDraw(min, max, Value());
  return std::clamp(static_cast<float>(v), std::min(min, max), std::max(min, max));
}

int Random::Range(int min, int max) {
  if (max <= min) {
    return min;
  }
  // Lemire's multiply-shift with rejection: unbiased, almost never draws twice.
  const auto range = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  uint64_t product = static_cast<uint64_t>(NextUInt()) * range;
  auto low = static_cast<uint32_t>(product);
  if (low < range) {
    // This is 2^32 mod range, the count of surplus low values to reject. For range 6 it is 4, so a
    // low word of 0 to 3 is redrawn. It is always below range, so the outer test usually skips the
    // division.
    const uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      product = static_cast<uint64_t>(NextUInt()) * range;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(product >> 32));
}

Vector2 Random::InsideUnitCircle() {
  const double angle = Value() * kTwoPi;
  // Area grows with the radius squared, so the square root keeps density even: a draw of 0.25
  // gives radius 0.5.
  const double radius = std::sqrt(static_cast<double>(Value()));
  return {static_cast<float>(std::cos(angle) * radius), static_cast<float>(std::sin(angle) * radius)};
}

Vector3 Random::OnUnitSphere() {
  // Slices of equal height on a sphere have equal area, so a uniform z gives uniform directions.
  const double z = LerpDraw(-1.0, 1.0, Value());
  const double phi = Value() * kTwoPi;
  const double r = std::sqrt(std::max(0.0, 1.0 - z * z));
  return {static_cast<float>(r * std::cos(phi)), static_cast<float>(r * std::sin(phi)),
          static_cast<float>(z)};
}

Vector3 Random::InsideUnitSphere() {
  const Vector3 dir = OnUnitSphere();
  // Volume grows with the radius cubed, hence the cube root: 0.125 gives 0.5.
  return dir * static_cast<float>(std::cbrt(static_cast<double>(Value())));
}

Quaternion Random::RotationUniform() {
  // Shoemake's method: uniform over the unit 3-sphere, hence over rotations.
  const double u1 = Value();
  const double a = Value() * kTwoPi;
  const double b = Value() * kTwoPi;
  const double r1 = std::sqrt(1.0 - u1);
  const double r2 = std::sqrt(u1);
  return Quaternion::Normalize({static_cast<float>(r1 * std::sin(a)), static_cast<float>(r1 * std::cos(a)),
                                static_cast<float>(r2 * std::sin(b)), static_cast<float>(r2 * std::cos(b))});
}

Color Random::ColorHSV() { return ColorHSV(0, 1, 0, 1, 0, 1, 1, 1); }

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax,
                       float valueMin, float valueMax, float alphaMin, float alphaMax) {
  // Separate statements fix the draw order, and four draws are used even when a range is a single
  // value.
  const float h = Range(hueMin, hueMax);
  const float s = Range(saturationMin, saturationMax);
  const float v = Range(valueMin, valueMax);
  const float a = Range(alphaMin, alphaMax);
  Color c = Color::HSVToRGB(h, s, v);
  c.a = a;
  return c;
}

}  // namespace engine
