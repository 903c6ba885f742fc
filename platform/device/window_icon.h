// The device window's icon: the calendar's own, drawn by the same code as
// the desktop's icon files. Its pixels are written into the build folder as
// a source file at build time (packaging/write_icon_source.cpp), since the
// device does not link the calendar's language code.
#pragma once

#include <cstdint>

namespace device {

struct WindowIconPixels {
  int size = 0;                          // size x size pixels
  const std::uint32_t* argb = nullptr;   // 0xAARRGGBB, top row first
};

WindowIconPixels DeviceWindowIcon();

}  // namespace device
