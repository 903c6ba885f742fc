// The header band's colours in the HSL model.
#include <gtest/gtest.h>

#include "view/colour_hsl.h"

namespace {

// The amount is a step on a lightness scale of 0 to 240, and hue and saturation stay as they were.
// The band's lightness is 208, so 50 darker gives 158, and converting back yields RGB(227, 109,
// 141). White goes from 240 to 190, and 190 / 240 * 255 = 201.9 rounds to 202.
TEST(ColourHslTest, DarkerShadesOfTheBandAndOfGreys) {
  struct Case {
    COLORREF base;
    int amount;
    COLORREF expected;
  } cases[] = {
      {RGB(244, 197, 210), 50, RGB(227, 109, 141)},   // the header band
      {RGB(0, 0, 0), 50, RGB(0, 0, 0)},               // lightness held at 0
      {RGB(255, 255, 255), 50, RGB(202, 202, 202)},
      {RGB(128, 128, 128), 50, RGB(74, 74, 74)},
      {RGB(255, 0, 0), 50, RGB(149, 0, 0)},
      {RGB(10, 10, 10), -300, RGB(255, 255, 255)},    // lightening is held at 240
  };
  for (const Case& c : cases) EXPECT_EQ(DarkerShade(c.base, c.amount), c.expected) << std::hex << c.base;
}

TEST(ColourHslTest, BandLightnessQuantisesTo208) {
  double l = 0;
  RgbToHsl(RGB(244, 197, 210), nullptr, nullptr, &l);
  // (244 + 197) / 510 * 240 is 207.53, and adding a half before the cast cuts it to 208.
  EXPECT_EQ(static_cast<unsigned>(l * 240 + 0.5), 208u);
}

TEST(ColourHslTest, RoundTripsPrimaryAndMixedColours) {
  const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0),
                              RGB(0, 255, 255), RGB(255, 0, 255), RGB(197, 228, 227), RGB(135, 57, 3),
                              RGB(255, 241, 230), RGB(1, 2, 3)};
  for (COLORREF c : colours) {
    // The start values lie outside the range, so a hue that is never written fails the checks
    // below.
    double h = -1, s = -1, l = -1;
    RgbToHsl(c, &h, &s, &l);
    EXPECT_GE(h, 0.0);
    EXPECT_LE(h, 1.0);
    EXPECT_EQ(HslToRgb(h, s, l), c) << std::hex << c;
  }
}

TEST(ColourHslTest, HuesOfThePrimaries) {
  struct Case {
    COLORREF colour;
    double hue;
  } cases[] = {{RGB(255, 0, 0), 0.0}, {RGB(0, 255, 0), 1.0 / 3}, {RGB(0, 0, 255), 2.0 / 3}};
  for (const Case& c : cases) {
    double h = -1;
    RgbToHsl(c.colour, &h, nullptr, nullptr);
    EXPECT_NEAR(h, c.hue, 1e-12);
  }
}

TEST(ColourHslTest, VertexChannelsAreTimes255) {
  // 244 * 255 = 62220 = 0xF30C. Full intensity is therefore 0xFE01, neither 0xFF00 nor 0xFFFF.
  EXPECT_EQ(VertexChannel(244), 0xF30C);
  EXPECT_EQ(VertexChannel(197), 0xC43B);
  EXPECT_EQ(VertexChannel(210), 0xD12E);
  EXPECT_EQ(VertexChannel(227), 0xE21D);
  EXPECT_EQ(VertexChannel(109), 0x6C93);
  EXPECT_EQ(VertexChannel(141), 0x8C73);
  EXPECT_EQ(VertexChannel(255), 0xFE01);
}

TEST(ColourHslTest, MaxOf3TakesTheLargest) {
  // The largest value stands second, then first, then third, so each argument wins once.
  EXPECT_EQ(MaxOf3(0.1, 0.5, 0.3), 0.5);
  EXPECT_EQ(MaxOf3(0.9, 0.5, 0.3), 0.9);
  EXPECT_EQ(MaxOf3(0.1, 0.5, 0.7), 0.7);
}

}  // namespace
