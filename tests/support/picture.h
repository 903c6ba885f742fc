// A PNG the device wrote (a screenshot), read back for pixel checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/api/wintypes.h"

namespace test_support {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;   // 0x00RRGGBB, row-major from the top

  bool Valid() const { return width > 0; }
  // The pixel as 0x00RRGGBB; white outside the picture.
  std::uint32_t Rgb(int x, int y) const;
  // The pixel in RGB(...) form; white outside the picture.
  COLORREF At(int x, int y) const;
};

// The picture in the file; an empty one (not Valid) when the file is missing
// or not a PNG.
Picture ReadPng(const std::string& path);

}  // namespace test_support
