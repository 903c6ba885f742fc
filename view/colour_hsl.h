// The HSL colour model behind the header's shaded band: the band runs from a
// base colour to a darker shade of the same hue and saturation, the
// lightness lowered on a scale of 240 steps.
//
// Colours are COLORREF 0x00BBGGRR. H, S and L are doubles from 0 to 1; H is
// the hue as a fraction of the circle (red 0, green 1/3, blue 2/3).
#pragma once

#include "platform/api/wintypes.h"

double MaxOf3(double a, double b, double c);
// Any of the out-parameters may be null.
void RgbToHsl(COLORREF colour, double* h, double* s, double* l);
double HueToChannel(double m1, double m2, double h);
COLORREF HslToRgb(double h, double s, double l);

// The band's second colour: the base's lightness, quantised to 0..240, less
// `amount` (held within 0..240).
COLORREF DarkerShade(COLORREF base, int amount);

// A gradient vertex channel: the 8-bit channel times 255 (not 256), so 255
// becomes 0xFE01 as the platform's vertices expect.
constexpr WORD VertexChannel(BYTE channel) { return static_cast<WORD>(channel * 255); }
