#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Color32;

/// A linear RGBA colour, components nominally 0..1 (arithmetic may leave that range).
struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;

  /// Opaque black.
  constexpr Color() = default;
  /// A colour from components (0..1); alpha defaults to opaque.
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  /// From 8-bit components (each / 255).
  constexpr Color(const Color32& c);  // NOLINT(google-explicit-constructor): lossless widening.

  /// Opaque named colours (grey and gray are 0.5); clear is transparent black.
  static const Color white;
  static const Color black;
  static const Color red;
  static const Color green;
  static const Color blue;
  /// Warm yellow (1, 0.92, 0.016) rather than pure (1, 1, 0).
  static const Color yellow;
  static const Color cyan;
  static const Color magenta;
  static const Color gray;
  static const Color grey;
  static const Color clear;

  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  /// Component-wise product (tinting).
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
  /// Exact component-wise equality.
  constexpr bool operator==(const Color& o) const = default;

  /// Perceived brightness 0.299 r + 0.587 g + 0.114 b.
  constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  /// This colour with alpha replaced.
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  /// Interpolation with t clamped to 0..1.
  static constexpr Color Lerp(Color x, Color y, float t) {
    return LerpUnclamped(x, y, std::clamp(t, 0.0f, 1.0f));
  }
  /// Interpolation; t outside 0..1 extrapolates.
  static constexpr Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }
  /// Hue, saturation and value of c's RGB, each 0..1 (hue 0 = red; grey gives hue 0).
  static void RGBToHSV(Color c, float& h, float& s, float& v) {
    const float maxc = std::max({c.r, c.g, c.b});
    const float minc = std::min({c.r, c.g, c.b});
    const float delta = maxc - minc;
    v = maxc;
    s = maxc > 0.0f ? delta / maxc : 0.0f;
    if (delta <= 0.0f) {
      h = 0.0f;
      return;
    }
    float sector = 0.0f;
    if (maxc == c.r) {
      sector = (c.g - c.b) / delta;
    } else if (maxc == c.g) {
      sector = 2.0f + (c.b - c.r) / delta;
    } else {
      sector = 4.0f + (c.r - c.g) / delta;
    }
    h = sector / 6.0f;
    if (h < 0.0f) {
      h += 1.0f;
    }
  }
  /// Opaque colour from hue (0..1, wraps), saturation and value (0..1).
  static Color HSVToRGB(float h, float s, float v) {
    h = h - std::floor(h);
    const float scaled = h * 6.0f;
    const int sector = std::min(static_cast<int>(scaled), 5);
    const float f = scaled - static_cast<float>(sector);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
      case 0: return {v, t, p};
      case 1: return {q, v, p};
      case 2: return {p, v, t};
      case 3: return {p, q, v};
      case 4: return {t, p, v};
      default: return {v, p, q};
    }
  }
};

inline constexpr Color operator*(float s, Color c) { return c * s; }

/// An RGBA colour with 8-bit components, as stored in textures and vertex data.
struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 255;

  /// Opaque black.
  constexpr Color32() = default;
  /// A colour from 8-bit components.
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  /// From a float colour: each component clamped to 0..1, times 255, rounded to nearest.
  constexpr explicit Color32(const Color& c)
      : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

  /// Exact equality.
  constexpr bool operator==(const Color32& o) const = default;

 private:
  static constexpr uint8_t ToByte(float v) {
    const float clamped = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;  // NaN maps to 0
    return static_cast<uint8_t>(clamped * 255.0f + 0.5f);
  }
};

inline constexpr Color::Color(const Color32& c)
    : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::red{1, 0, 0, 1};
inline constexpr Color Color::green{0, 1, 0, 1};
inline constexpr Color Color::blue{0, 0, 1, 1};
inline constexpr Color Color::yellow{1, 0.92f, 0.016f, 1};
inline constexpr Color Color::cyan{0, 1, 1, 1};
inline constexpr Color Color::magenta{1, 0, 1, 1};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::clear{0, 0, 0, 0};

}  // namespace engine
