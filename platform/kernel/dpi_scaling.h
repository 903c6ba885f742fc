// Lengths given at 96 dpi, scaled to the device's resolution: the one place
// the platform's layers turn a design length into pixels, one helper per axis.
//
// The rule is (n * dpi + 48) / 96: the nearest pixel, halves rounded up. The
// task bar alone truncates, (n * dpi) / 96, and says so with Rounding::Down;
// its pixels have always been laid out that way. A device without a dpi set
// (0) counts as 96 dpi.
#pragma once

#include "platform/kernel/device_settings.h"

namespace device {

enum class Rounding { Nearest, Down };

constexpr int ScaleLength(int lengthAt96Dpi, int dpi, Rounding rounding = Rounding::Nearest) {
  if (dpi <= 0) dpi = 96;
  return (lengthAt96Dpi * dpi + (rounding == Rounding::Nearest ? 48 : 0)) / 96;
}

inline int ScaleX(int lengthAt96Dpi, Rounding rounding = Rounding::Nearest) {
  return ScaleLength(lengthAt96Dpi, CurrentSettings().dpiX, rounding);
}
inline int ScaleY(int lengthAt96Dpi, Rounding rounding = Rounding::Nearest) {
  return ScaleLength(lengthAt96Dpi, CurrentSettings().dpiY, rounding);
}

}  // namespace device
