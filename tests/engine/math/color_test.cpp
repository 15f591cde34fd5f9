/*
 * Checks colour conversion between RGB and HSV, arithmetic on float colours, and the step between
 * float channels and bytes. Conversions that go through float maths are mostly compared with a
 * small tolerance by NearColor, while simple arithmetic is compared with ==. Alpha is treated as a
 * fourth channel by the operators, which the expected values spell out.
 */
#include "engine/math/color.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

::testing::AssertionResult NearColor(const Color& a, const Color& b, float eps = 1e-5f) {
  // Alpha counts as well. A NaN channel fails, since its comparison with eps is false.
  if (std::fabs(a.r - b.r) <= eps && std::fabs(a.g - b.g) <= eps && std::fabs(a.b - b.b) <= eps &&
      std::fabs(a.a - b.a) <= eps) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ", " << a.a
                                       << ") vs (" << b.r << ", " << b.g << ", " << b.b << ", " << b.a
                                       << ")";
}

TEST(ColorHsv, KnownHuesAndRoundTrip) {
  EXPECT_TRUE(NearColor(Color::HSVToRGB(0, 1, 1), Color::red));
  EXPECT_TRUE(NearColor(Color::HSVToRGB(1.0f / 3, 1, 1), Color::green));
  EXPECT_TRUE(NearColor(Color::HSVToRGB(2.0f / 3, 1, 1), Color::blue));
  EXPECT_TRUE(NearColor(Color::HSVToRGB(1, 1, 1), Color::red));  // hue wraps
  // With saturation 0 the hue has no effect, and the value alone sets the gray.
  EXPECT_TRUE(NearColor(Color::HSVToRGB(0.7f, 0, 0.5f), Color::gray));
  const Color samples[] = {Color::red,   Color::yellow,          Color::cyan,
                           Color::magenta, {0.2f, 0.4f, 0.9f},   {0.9f, 0.1f, 0.3f},
                           {0.5f, 0.5f, 0.5f}, {0.0f, 0.0f, 0.0f}, {0.3f, 0.8f, 0.35f}};
  for (const Color& c : samples) {
    // -1 lies outside the valid range, so a hue that was never written fails the check below.
    float h = -1, s = -1, v = -1;
    Color::RGBToHSV(c, h, s, v);
    EXPECT_GE(h, 0.0f);
    // Hue 1 is the same as hue 0, so only 0 may come back.
    EXPECT_LT(h, 1.0f);
    EXPECT_TRUE(NearColor(Color::HSVToRGB(h, s, v), c));
  }
  float h = -1, s = -1, v = -1;
  Color::RGBToHSV(Color::magenta, h, s, v);
  // Magenta lies at 300 of 360 degrees.
  EXPECT_NEAR(h, 5.0f / 6, 1e-6f);
  EXPECT_EQ(s, 1.0f);
  EXPECT_EQ(v, 1.0f);
}

TEST(ColorOps, ArithmeticLerpAndHelpers) {
  EXPECT_EQ(Color::white * Color::red, Color::red);
  // Nothing is clamped: the two alphas add up to 2.
  EXPECT_EQ(Color::red + Color::green, Color(1, 1, 0, 2));
  EXPECT_EQ(Color::white * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 2), Color::white);
  EXPECT_TRUE(NearColor(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1)));
  // Going twice the way from black to gray gives 0 + 2 * 0.5 = 1 in each colour channel. Lerp
  // above stops at its end colour instead.
  EXPECT_TRUE(NearColor(Color::LerpUnclamped(Color::black, Color::gray, 2), Color::white));
  EXPECT_NEAR(Color::white.Grayscale(), 1.0f, 1e-6f);
  EXPECT_EQ(Color::red.WithAlpha(0.25f), Color(1, 0, 0, 0.25f));
  EXPECT_EQ(Color::clear.a, 0.0f);
  EXPECT_EQ(Color::grey, Color::gray);
}

TEST(Color32Conversion, RoundsToNearestAndClamps) {
  struct Case {
    float in;
    uint8_t out;
  };
  // 0.5 * 255 = 127.5 goes up to 128, and 0.498 * 255 = 126.99 gives 127, where truncation would
  // give 126. The entry just under half a byte step gives 0. Values outside 0 to 1 are clamped,
  // and NaN becomes 0.
  const Case cases[] = {{0.0f, 0}, {1.0f, 255}, {0.5f, 128}, {0.498f, 127}, {1.0f / 255, 1},
                        {0.5f / 255 - 1e-4f, 0}, {2.0f, 255}, {-1.0f, 0}, {std::nanf(""), 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Color32(Color(c.in, c.in, c.in, c.in)).r, c.out) << c.in;
  }
  // Every byte value must survive the trip through float unchanged.
  for (int i = 0; i < 256; ++i) {
    const auto b = static_cast<uint8_t>(i);
    const Color32 c32{b, b, b, b};
    ASSERT_EQ(Color32(Color(c32)), c32) << i;
  }
  EXPECT_EQ(Color(Color32{255, 0, 51, 255}), Color(1, 0, 0.2f, 1));
}

}  // namespace
}  // namespace engine
