// Reads a PNG the device wrote, for pixel checks in tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace device::test {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;   // 0x00RRGGBB, row-major from the top
  std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// False when the file is missing or not a PNG.
bool ReadPng(const std::string& path, Picture& out);

}  // namespace device::test
