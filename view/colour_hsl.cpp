/*
 * Converts colours between RGB and HSL and uses the round trip to darken one. DarkerShade takes
 * the base apart with RgbToHsl, lowers only the lightness and rebuilds the colour with HslToRgb,
 * which asks HueToChannel for each channel. Nothing is kept between calls.
 */
#include "view/colour_hsl.h"

namespace {
constexpr double ONE_255TH = 1.0 / 255.0;
constexpr double ONE_SIXTH = 1.0 / 6.0;
constexpr double ONE_THIRD = 1.0 / 3.0;
constexpr double TWO_THIRDS = 2.0 / 3.0;
constexpr int LIGHTNESS_STEPS = 240;

BYTE ChannelByte(double value) {
  // The integer part of value + 0.5, kept to its low 8 bits.
  return static_cast<BYTE>(static_cast<int>(value + 0.5) & 0xFF);
}
}  // namespace

double MaxOf3(double a, double b, double c) {
  double m = a > b ? a : b;
  return m > c ? m : c;
}

void RgbToHsl(COLORREF colour, double* h, double* s, double* l) {
  const double r = GetRValue(colour) * ONE_255TH;
  const double g = GetGValue(colour) * ONE_255TH;
  const double b = GetBValue(colour) * ONE_255TH;
  double mn = r < g ? r : g;
  mn = mn < b ? mn : b;
  const double mx = MaxOf3(r, g, b);
  const double d = mx - mn;
  const double lightness = (mn + mx) * 0.5;
  double hue = 0, saturation = 0;
  // Greys, with all channels equal, keep hue and saturation 0. The test also avoids dividing by
  // zero, for d itself and for black, where mx + mn is 0.
  if (d != 0) {
    saturation = lightness < 0.5 ? d / (mx + mn) : d / ((2 - mx) - mn);
    const double invD = 1 / d;
    const double dr = ((mx - r) * ONE_SIXTH + d * 0.5) * invD;
    const double dg = ((mx - g) * ONE_SIXTH + d * 0.5) * invD;
    const double db = ((mx - b) * ONE_SIXTH + d * 0.5) * invD;
    // The largest channel picks the third of the circle. For pure green dr and db are both 2/3, so
    // the hue is 2/3 + 1/3 - 2/3 = 1/3. Exact comparison works because mx is a copy of one of the
    // three.
    if (r == mx)
      hue = db - dg;
    else if (g == mx)
      hue = (dr + ONE_THIRD) - db;
    else
      hue = (dg + TWO_THIRDS) - dr;
    // A red maximum with more blue than green comes out negative: RGB(255, 0, 128) gives about
    // -0.08, which wraps to 0.92.
    if (hue < 0) hue += 1;
    if (hue > 1) hue -= 1;
  }
  if (h) *h = hue;
  if (s) *s = saturation;
  if (l) *l = lightness;
}

double HueToChannel(double m1, double m2, double h) {
  // HslToRgb passes a hue shifted by at most a third, so one turn is enough to bring it back into
  // 0..1.
  if (h < 0) h += 1;
  if (h > 1) h -= 1;
  if (6 * h < 1) return m1 + (m2 - m1) * 6 * h;
  if (2 * h < 1) return m2;
  if (3 * h < 2) return m1 + (m2 - m1) * (TWO_THIRDS - h) * 6;
  return m1;
}

COLORREF HslToRgb(double h, double s, double l) {
  double r, g, b;
  if (s == 0) {
    r = g = b = l * 255;
  } else {
    // m2 is the largest and m1 the smallest channel value: l = 0.5 and s = 1 give 1 and 0.
    const double m2 = l < 0.5 ? l * (1 + s) : (l + s) - s * l;
    const double m1 = 2 * l - m2;
    r = 255 * HueToChannel(m1, m2, h + ONE_THIRD);
    g = 255 * HueToChannel(m1, m2, h);
    b = 255 * HueToChannel(m1, m2, h - ONE_THIRD);
  }
  return RGB(ChannelByte(r), ChannelByte(g), ChannelByte(b));
}

COLORREF DarkerShade(COLORREF base, int amount) {
  double h = 0, s = 0, l = 0;
  RgbToHsl(base, &h, &s, &l);
  // Rounds to the nearest step. The base RGB(244, 197, 210) has a lightness of about 0.865, which
  // gives 208; less 50 that is 158, or about 0.658.
  const int q = static_cast<int>(static_cast<unsigned>(l * LIGHTNESS_STEPS + 0.5));
  int darker = q - amount;
  if (darker < 0) darker = 0;
  if (darker > LIGHTNESS_STEPS) darker = LIGHTNESS_STEPS;
  return HslToRgb(h, s, darker * (1.0 / LIGHTNESS_STEPS));
}
